/*
 * Checks that a DebugCopy keeps its own copy of a block's audio, graph and console text, so that a
 * watcher can be told of them after the originals are gone. take() copies under a lock and marks
 * the originals as taken; tell() then passes the copy on to a ProcessorWatcher, here a recording
 * one. Each test therefore calls take() first and looks at the copy or the watcher afterwards.
 */
#include "engine/DebugCopy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** Keeps what it is told, as far as the test needs. */
struct Told : ProcessorWatcher
{
    void setParameters (MiniPlugin::Parameters*) override {}
    int getDisplayFlags() const override { return 0; }
    void showSamples (const juce::AudioBuffer<float>&, const float*, int, double) override {}
    void showGraph (vorla::Graph& graph) override
    {
        ++graphs;
        // The values are copied out during the call instead of keeping a pointer to the graph, so
        // the checks do not depend on how long that graph lives.
        updated = graph.updated;
        firstY = graph.data[1].items[0].y;
        count = graph.data[1].count;
    }
    void showConsoleText (const char* text) override { texts.push_back (text); }
    void setPlaybackState (bool) override {}
    void aboutToClose() override {}

    int graphs = 0;
    bool updated = false;
    double firstY = 0;
    unsigned count = 0;
    std::vector<std::string> texts;
};

TEST (DebugCopyTest, WhatTheWindowIsToldOutlivesTheMiniPluginsRecords)
{
    DebugCopy copy;
    vorla::Lock lock;
    auto graph = std::make_unique<vorla::Graph>();
    auto console = std::make_unique<vorla::Console>();
    std::vector<float> audio (300, 0.5f);
    graph->data[1].add ({ 0.0, 7.0 });
    graph->updated = true;
    console->write ("hello\n");

    copy.take (audio.data(), (int) audio.size(), graph.get(), console.get(), lock);
    EXPECT_FALSE (graph->updated) << "the graph is marked taken";
    EXPECT_EQ (console->length, 0) << "the console is emptied";
    // The library closes: its records go.
    graph.reset();
    console.reset();
    // The source samples are overwritten, so a copy that had only kept the pointer would read -1
    // below and not 0.5.
    audio.assign (audio.size(), -1.0f);

    ASSERT_NE (copy.getAudio(), nullptr);
    ASSERT_EQ (copy.getAudioCount(), 300);
    EXPECT_EQ (copy.getAudio()[299], 0.5f);
    Told told;
    copy.tell (told);
    EXPECT_EQ (told.graphs, 1);
    EXPECT_TRUE (told.updated);
    EXPECT_EQ (told.count, 1u);
    EXPECT_EQ (told.firstY, 7.0);
    EXPECT_EQ (told.texts, std::vector<std::string> ({ "hello\n" }));

    // Told once: a second telling says nothing new.
    copy.tell (told);
    EXPECT_EQ (told.graphs, 1);
    EXPECT_EQ (told.texts.size(), 1u);
}

TEST (DebugCopyTest, AGraphThatDidNotChangeIsShownWithoutItsPointsAndAudioIsCutToTheRoom)
{
    DebugCopy copy;
    vorla::Lock lock;
    auto graph = std::make_unique<vorla::Graph>();
    graph->data[1].add ({ 0.0, 3.0 });
    graph->updated = false;
    std::vector<float> audio (DebugCopy::audioCapacity + 100, 0.25f);

    // A take without a console is allowed: the graph and the audio are still copied.
    copy.take (audio.data(), (int) audio.size(), graph.get(), nullptr, lock);
    EXPECT_EQ (copy.getAudioCount(), DebugCopy::audioCapacity);
    Told told;
    copy.tell (told);
    EXPECT_EQ (told.graphs, 1);
    EXPECT_FALSE (told.updated) << "the plot takes no points from a graph that did not change";

    // Three ways of having no audio: no pointer despite a count of 10, a count of zero and a
    // negative count. The take above left audioCapacity samples behind, so each row also shows
    // that old audio does not stay visible.
    const struct
    {
        const float* audio;
        int count;
    } none[] = { { nullptr, 10 }, { audio.data(), 0 }, { audio.data(), -4 } };
    for (const auto& c : none)
    {
        copy.take (c.audio, c.count, nullptr, nullptr, lock);
        EXPECT_EQ (copy.getAudio(), nullptr) << c.count;
        EXPECT_EQ (copy.getAudioCount(), 0) << c.count;
    }
}
} // namespace
