// The comeback notification plan the game ships with: days 1, 2, 3 and 7, at noon and at
// eight in the evening, each time with a few texts to draw from.
#pragma once

#include "feedback/notification_data.h"

namespace Content {

Feedback::NotificationData NotificationPlan();

}  // namespace Content
