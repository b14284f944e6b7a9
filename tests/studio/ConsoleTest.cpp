#include "studio/pane/Console.h"
#include "studio/build/Builder.h"
#include "studio/pane/Lines.h"

#include <gtest/gtest.h>

namespace
{
/** How many pixels of the console's view are close to a colour. */
int pixelsNear (juce::Component& c, juce::Colour colour)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) < 40 && std::abs (p.getGreen() - colour.getGreen()) < 40
                && std::abs (p.getBlue() - colour.getBlue()) < 40)
                ++n;
        }
    return n;
}

TEST (LinesTest, SplitsAtEveryKindOfEndingWithOrWithoutTheEndings)
{
    const juce::String text ("a\r\nb\n\nc");
    const Code::Lines kept (text, false);
    ASSERT_EQ (kept.size(), 3);
    EXPECT_EQ (kept[0].text, "a\r\n");
    EXPECT_EQ (kept[1].text, "b\n\n");
    EXPECT_EQ (kept[2].text, "c");
    EXPECT_EQ (kept[0].end, 3);
    EXPECT_EQ (kept[1].end, 6);
    EXPECT_EQ (kept[2].end, 7);

    const Code::Lines stripped (text, true);
    ASSERT_EQ (stripped.size(), 3);
    EXPECT_EQ (stripped[0].text, "a");
    EXPECT_EQ (stripped[1].text, "b");
    EXPECT_EQ (stripped[2].text, "c");
    EXPECT_EQ (stripped[0].end, 1);
    EXPECT_EQ (stripped[1].end, 4);
    EXPECT_EQ (stripped[2].end, 7);

    EXPECT_EQ (Code::Lines ("x\r\ry", true).size(), 3); // CR CR is two endings
    EXPECT_EQ (Code::Lines ({}, false).size(), 0);

    // Indexes count characters, not bytes; only the first 100000 characters are looked at, so a
    // line feed just past them does not join the carriage return before it.
    const Code::Lines wide (juce::String (juce::CharPointer_UTF8 ("\xc3\xbc\xe2\x86\x92\nabc")), true);
    ASSERT_EQ (wide.size(), 2);
    EXPECT_EQ (wide[0].text, juce::String (juce::CharPointer_UTF8 ("\xc3\xbc\xe2\x86\x92")));
    EXPECT_EQ (wide[1].start, 3);
    EXPECT_EQ (wide[1].end, 6);
    juce::String atLimit;
    for (int i = 0; i < Code::Lines::limit - 1; ++i)
        atLimit << juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"));
    atLimit << "\r\nnever seen";
    const Code::Lines cut (atLimit, false);
    ASSERT_EQ (cut.size(), 1);
    EXPECT_EQ (cut[0].end, Code::Lines::limit);
    EXPECT_TRUE (cut[0].text.endsWithChar ('\r'));
    EXPECT_EQ (cut[0].text.length(), Code::Lines::limit);
}

TEST (ConsoleTest, AFloodIsCutShownOnceAndThenSwitchedOff)
{
    Code::Console console;
    console.setSize (400, 200);
    const std::string flood (20000, 'x');
    console.post (flood.c_str());
    console.post ("dropped"); // more than 9999 bytes already wait

    ASSERT_TRUE (console.update());
    const auto shown = console.getView().getText();
    EXPECT_TRUE (shown.startsWith (juce::String (std::string (10000, 'x'))));
    EXPECT_FALSE (shown.contains (juce::String (std::string (10001, 'x'))));
    EXPECT_TRUE (shown.endsWith (juce::String (Code::Console::tooMuchText)));
    EXPECT_FALSE (console.outputEnabled);

    console.post ("later");
    EXPECT_FALSE (console.update()); // dropped while output is off

    console.clear(); // the studio switches it on again
    console.post ("again\n");
    EXPECT_TRUE (console.update());
    EXPECT_EQ (console.getView().getText(), "again\n");
}

TEST (ConsoleTest, AFailedBuildsFirstErrorIsShownInRedAboveTheChatter)
{
    struct Chatty : Code::Builder
    {
        using Code::Builder::Builder;
        void say (const juce::String& text) { output = text; }
    };
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    Chatty builder (project, 0, nullptr);
    juce::String text;
    for (int i = 0; i < 80; ++i)
        text << "clang -cc1 version 14 chatter line " << i << "\n";
    text << "Fuzz.cpp:1:40: error: expected ';' after return statement\n";
    text << "Fuzz.cpp:2:1: warning: something else\n";
    for (int i = 0; i < 40; ++i)
        text << "the source line and its notes " << i << "\n";
    builder.say (text);

    Code::Console console;
    console.setSize (500, 200);
    console.setOutput (builder);
    EXPECT_TRUE (builder.takeOutput().isEmpty()); // the console took it

    // The error line is scrolled into view and drawn in red; the warning in orange.
    EXPECT_GT (pixelsNear (console.getView(), juce::Colour (192, 0, 0)), 20);
    EXPECT_GT (pixelsNear (console.getView(), juce::Colour (192, 96, 0)), 20);

    // It is the first line shown, so what explains it follows in view.
    auto& view = console.getView();
    const int error = view.getText().indexOf ("Fuzz.cpp:1:40");
    const auto shown = view.getTextBounds ({ error, error + 1 }).getBounds();
    EXPECT_GE (shown.getY(), 0);
    EXPECT_LT (shown.getBottom(), view.getHeight() / 3);
}
} // namespace
