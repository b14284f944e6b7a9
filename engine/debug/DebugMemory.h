#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace Debug
{
/** A fixed-capacity buffer of tagged records, shared between processes: plain data, no pointers.

    The debug host appends the paused program's variables; the studio reads them back with an
    Iterator in one forward pass. A reader never reads past the bytes in use, whatever it finds. */
template <size_t N>
struct Memory
{
    /** The byte that starts every record. */
    enum Type : unsigned char
    {
        Bool = 'b',
        Int = 'i',
        Float = 'f',
        Double = 'd',
        Count = 'C',
        Scope = '@',
        Text = 'S',
        // Records that readers only skip, by their self-counting length byte.
        OpaqueA = 'A',
        OpaqueF = 'F',
        OpaqueP = 'P',
        OpaqueT = 'T',
        OpaqueV = 'V'
    };

    static constexpr size_t maxText = 255;

    unsigned char buffer[N];
    volatile uint64_t size;
    volatile int32_t count;

    /** Empties the buffer: the whole object zeroed. */
    void clear() noexcept { std::memset (static_cast<void*> (this), 0, sizeof (*this)); }

    /** Appends a text record, at most 255 bytes of it; dropped when it does not fit. */
    Memory& add (Type tag, const char* text, size_t bytes) noexcept
    {
        const size_t n = bytes < maxText ? bytes : maxText;
        const size_t at = size;
        if (at + n + 2 > N - 1)
            return *this;
        buffer[at] = tag;
        buffer[at + 1] = static_cast<unsigned char> (n);
        std::memcpy (buffer + at + 2, text, n);
        size = at + n + 2;
        count = count + 1;
        return *this;
    }

    /** Appends a fixed-size value ('b' bool/char, 'i' int32, 'f' float, 'd' double, 'C' count,
        '@' scope byte); dropped when it does not fit. */
    template <typename Value>
    Memory& add (Type tag, const Value& value) noexcept
    {
        const size_t at = size;
        if (at + 1 + sizeof (Value) > N - 1)
            return *this;
        buffer[at] = tag;
        std::memcpy (buffer + at + 1, &value, sizeof (Value));
        size = at + 1 + sizeof (Value);
        count = count + 1;
        return *this;
    }

    /** A read cursor over the bytes that were in use when it was made. */
    struct Iterator
    {
        const Memory& memory;
        int32_t count = 0;
        const unsigned char* cur;
        const unsigned char* end;

        explicit Iterator (const Memory& m) noexcept
            : memory (m)
            , cur (m.buffer)
            , end (m.buffer + (m.size < N ? static_cast<size_t> (m.size) : N))
        {
        }

        bool atEnd() const noexcept { return cur >= end; }
        unsigned char tag() const noexcept { return atEnd() ? 0 : *cur; }

        /** Reads one fixed-size record of the value's tag. A value cut off by the end fails with
            its tag consumed. */
        template <typename Value>
        bool get (Type tag, Value& value) noexcept
        {
            if (atEnd() || *cur != tag)
                return false;
            ++cur;
            if (static_cast<size_t> (end - cur) < sizeof (Value))
                return false;
            std::memcpy (&value, cur, sizeof (Value));
            cur += sizeof (Value);
            ++count;
            return true;
        }

        bool get (bool& v) noexcept { return get (Bool, v); }
        bool get (int32_t& v) noexcept { return get (Int, v); }
        bool get (float& v) noexcept { return get (Float, v); }
        bool get (double& v) noexcept { return get (Double, v); }

        /** Reads one text record; returns its length + 1, or 0 when none could be read. */
        int get (std::string& text)
        {
            if (atEnd() || *cur != Text)
                return 0;
            if (++cur >= end)
                return 0;
            const size_t length = *cur++;
            text.assign (length, '\0');
            if (static_cast<size_t> (end - cur) >= length)
                std::memcpy (text.data(), cur, length);
            else if (length != 0)
                return 0;
            cur += length;
            ++count;
            return static_cast<int> (length) + 1;
        }

        /** As the text get, into a zero-terminated array of at least 256 bytes. */
        int get (char (&text)[maxText + 1])
        {
            std::string s;
            const int result = get (s);
            std::memcpy (text, s.data(), s.size());
            text[s.size()] = 0;
            return result;
        }

        /** Moves over one record of any known kind; an unknown byte does not move the cursor. */
        void skip() noexcept
        {
            if (atEnd())
                return;
            switch (*cur)
            {
                case Scope:
                case Bool: cur += 2; break;
                case Count:
                case Float:
                case Int: cur += 5; break;
                case Double: cur += 9; break;
                case Text: skipLengthPrefixed (2); break;
                case OpaqueA:
                case OpaqueF:
                case OpaqueP:
                case OpaqueT:
                case OpaqueV: skipLengthPrefixed (1); break;
                default: break;
            }
        }

    private:
        void skipLengthPrefixed (size_t overhead) noexcept
        {
            const unsigned char* start = cur++;
            if (cur >= end)
                return;
            const unsigned char* next = start + overhead + *cur;
            cur = next < end ? next : end;
        }
    };

    /** Writes random records and reads them back, many times over. True when every pass read
        back exactly what it wrote. */
    static bool Test();
};

static_assert (sizeof (Memory<16384>) == 16384 + 16, "records, size and count, padded to 8 bytes");
static_assert (offsetof (Memory<16384>, size) == 16384, "size follows the records");
static_assert (offsetof (Memory<16384>, count) == 16392, "count follows size");

using Variables = Memory<8388608>;

/** Removes every occurrence of a non-empty word from the text. */
inline void remove (std::string& text, const std::string& word)
{
    if (word.empty())
        return;
    for (auto at = text.find (word); at != std::string::npos; at = text.find (word, at))
        text.erase (at, word.size());
}

/** The DSP library's value types, which the variables stream holds as a wrapper of one member: a
    count of 1, then the member, whose value the wrapper shows. The writer must keep to that form
    at every depth and budget, since a reader skips the count and the member's name and type
    unseen. `type` is the name as a reader shows it, without "vorla::". */
inline bool isWrapperType (const std::string& type)
{
    for (const char* wrapper : { "Pitch", "Frequency", "Amplitude", "Gain", "Phase", "Velocity" })
        if (type == wrapper)
            return true;
    return false;
}

/** The format's self-test record: one value of each kind, filled at random. */
struct Data
{
    unsigned char byte = 0;
    int32_t integer = 0;
    float single = 0;
    double real = 0;
    char text[256]{};
    std::string string;

    void Randomise()
    {
        byte = static_cast<unsigned char> (std::rand());
        integer = std::rand();
        single = static_cast<float> (std::rand()) * (1.0f / 2147483648.0f);
        real = std::rand() / 2147483647.0;
        const int length = std::rand() & 255;
        for (int i = 0; i < length; ++i)
            text[i] = static_cast<char> (std::rand() % 95 + 32);
        text[length] = 0;
        string = text;
    }

    bool operator== (const Data& o) const
    {
        return byte == o.byte && integer == o.integer && single == o.single && real == o.real
               && std::strncmp (text, o.text, 256) == 0 && string == o.string;
    }
};

template <size_t N>
bool Memory<N>::Test()
{
    static_assert (N >= 1024, "room for one pass");
    auto memory = std::make_unique<Memory>();
    bool allEqual = true;
    for (int pass = 0; pass < 1000; ++pass)
    {
        Data written, read;
        written.Randomise();
        memory->clear();
        memory->add (Bool, written.byte).add (Int, written.integer).add (Float, written.single);
        memory->add (Double, written.real);
        memory->add (Text, written.text, std::strlen (written.text));
        memory->add (Text, written.string.data(), written.string.size());

        Iterator it (*memory);
        it.get (Bool, read.byte);
        it.get (Int, read.integer);
        it.get (Float, read.single);
        it.get (Double, read.real);
        it.get (read.text);
        it.get (read.string);
        allEqual = allEqual && written == read;
    }
    return allEqual;
}
} // namespace Debug
