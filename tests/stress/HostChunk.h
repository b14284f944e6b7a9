#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The chunk that the framework's VST3 host saves for a plug-in, and the component state inside it
    that the plug-in itself writes and reads. */
namespace HostChunk
{
/** The state of a host-level chunk as the plug-in itself reads and writes it. */
inline juce::MemoryBlock componentState (const juce::MemoryBlock& chunk)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    juce::MemoryBlock component;
    if (xml != nullptr)
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

/** A host-level chunk that hands `component` to the plug-in as its state. */
inline juce::MemoryBlock chunkFor (const juce::MemoryBlock& component)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (xml, chunk);
    return chunk;
}

inline juce::MemoryBlock componentFromXml (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
    return block;
}
} // namespace HostChunk
