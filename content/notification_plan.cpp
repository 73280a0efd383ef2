/*
 * Holds the game's notification texts as one fixed table, built afresh and returned by value on
 * each call.
 */
#include "content/notification_plan.h"

namespace Content {

// Four outer entries, numbered 1, 2, 3 and 7, each hold two inner ones, numbered 12 and 20, and
// each of those holds three pairs of a short headline and a longer line. The wording leans on
// these numbers: the texts under 7 speak of a week gone by, and some under 20 of the evening or
// tonight. Check the text when moving a pair to another entry.
Feedback::NotificationData NotificationPlan() {
  // The values are matched to fields by position alone. Both halves of a pair are string literals,
  // so swapping them would still compile and show the long line as the headline.
  return {{
      {1,
       {{12,
         0,
         {{"Your hero misses you!", "The towers are still standing. Come back and climb them."},
          {"Power up!", "Every enemy you beat makes your hero stronger. Ready for the next tower?"},
          {"A new tower is waiting", "A new tower is waiting to be climbed."}}},
        {20,
         0,
         {{"Evening fight?", "One quick level before bed: drag your hero and win."},
          {"The mine is working", "Your workers dug up coins while you were away. Collect them!"},
          {"Smarter than the boss", "Pick the right floor and the boss falls. Can you find it?"}}}}},
      {2,
       {{12,
         0,
         {{"Coins are piling up", "Your mine kept digging. Come and count your gold."},
          {"Your hero is getting restless", "Enemies are gathering on the next tower."},
          {"Lunch break puzzle", "A tower takes a minute. Beat one now!"}}},
        {20,
         0,
         {{"The princess is waiting", "Climb the towers and bring her home."},
          {"Stronger every level", "Grab a sword, dodge the archers and clear the tower."},
          {"Come back to the towers", "Your next level is ready when you are."}}}}},
      {3,
       {{12,
         0,
         {{"We saved your spot", "Your hero is right where you left it, ready to leap."},
          {"Sharpen your axe", "New enemies, new weapons. Jump back in!"},
          {"Mine update", "Gold, diamonds and rubies are waiting to be collected."}}},
        {20,
         0,
         {{"One more tower?", "You were so close to the top. Try again tonight!"},
          {"The boss is laughing", "Only a stronger hero can beat it. Come and grow your power."},
          {"Your workers need you", "Rescue more workers and make your mine richer."}}}}},
      {7,
       {{12,
         0,
         {{"It has been a week!", "Your hero misses you. The towers have grown taller."},
          {"A gift of coins", "Your mine has been busy all week. Come and collect."},
          {"The towers are calling", "New levels to climb and enemies to outsmart."}}},
        {20,
         0,
         {{"Ready for a comeback?", "Pick up where you left off and leap to the top."},
          {"Don't let the archers win", "Your hero is waiting for your next move."},
          {"Adventure awaits", "Drag, leap and win. Your next tower is ready."}}}}},
  }};
}

}  // namespace Content
