#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Waits until the condition holds, running the message loop meanwhile. The limit only turns a
    hang into a failure; a passing test never reaches it. */
inline bool waitUntil (const std::function<bool()>& condition, int limitMs = 20000)
{
    auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}
