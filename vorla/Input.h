#pragma once

namespace vorla
{
namespace Generic
{
    /** Something a value can be fed into: it holds the value last given and reacts in input().

        `x >> thing` stores x and calls input(), so units chain left to right the way the signal
        flows. */
    template <typename Value>
    class Input
    {
    public:
        Value in{};

        virtual ~Input() = default;

        /** Called after `in` has received a new value. */
        virtual void input() = 0;

        void operator<< (const Value& v)
        {
            in = v;
            input();
        }

    protected:
        Input() = default;
        Input (const Input&) = default;
        Input& operator= (const Input&) = default;
    };
} // namespace Generic
} // namespace vorla
