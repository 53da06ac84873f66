#pragma once
#include <functional>

namespace engine {

// Whether the desktop has a program for mailto: links. The system's URL
// handler takes any link without a word, so a missing mail program would
// otherwise go unnoticed: the game asks first and tells the player the address
// itself when there is none.
class MailHandler {
public:
    // A desktop whose default for x-scheme-handler/mailto names a program
    // (xdg-mime); never true headless unless a test's answer is set.
    static bool Available();
    // Tests stand in for the desktop; empty goes back to asking it.
    static void SetAnswer(std::function<bool()> answer);
};

}  // namespace engine
