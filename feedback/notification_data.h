// The comeback notification plan: for each day ahead, the times of that day and the texts
// one of which is drawn for each time.
#pragma once

#include <string>
#include <vector>

namespace Feedback {

struct NotificationContent {
  std::string title;
  std::string body;
};

struct NotificationInfo {
  int hour = 0;                               // 0 to 23
  int minute = 0;                             // 0 to 59
  std::vector<NotificationContent> contents;  // never empty
};

struct Notification {
  int day = 0;  // days from today
  std::vector<NotificationInfo> info;
};

struct NotificationData {
  std::vector<Notification> notifications;
};

}  // namespace Feedback
