#pragma once

#include "Array.h"
#include "Axis.h"
#include "Input.h"
#include "Signal.h"

namespace vorla
{
namespace Generic
{
    /** Up to four series of points that a mini plugin draws for the studio's plot.

        The host copies this record byte for byte out of the mini plugin's memory, so its
        layout is shared between separately built programs and pinned in Graph.h. */
    template <unsigned pointsPerSeries>
    class Graph
    {
    public:
        static constexpr int numSeries = 4;

        struct Point
        {
            double x, y;
        };

        using Axis = vorla::Axis;

        struct Axes
        {
            Axis x, y;
        };

        /** One line of the plot. Feeding it a value appends the point (number of points so
            far, value); once full it ignores further values. */
        class Series : public Input<signal>, public Array<Point, pointsPerSeries + 1>
        {
        public:
            Series() = default;
            Series (const Series& other) = default;
            Series& operator= (const Series& other) = default;

            void input() override
            {
                if (this->add ({ double (this->count), double (this->in) }) && owner != nullptr)
                    owner->updated = true;
            }

            /** True when both hold the same points; a NaN coordinate never compares equal. */
            bool operator== (const Series& other) const noexcept
            {
                if (this->count != other.count)
                    return false;
                for (unsigned i = 0; i < this->count; ++i)
                    if (!(this->items[i].x == other.items[i].x && this->items[i].y == other.items[i].y))
                        return false;
                return true;
            }

            bool operator!= (const Series& other) const noexcept { return !operator== (other); }

        private:
            friend class Graph;
            Graph* owner = nullptr;
            int spare = 0;
        };

        struct Data
        {
            Series series[numSeries];

            Series& operator[] (int i) noexcept { return series[i]; }
            const Series& operator[] (int i) const noexcept { return series[i]; }
        };

        Axes axes{};
        Data data;
        int dirty = 0;
        int spare = 0;
        bool updated = false;

        Graph() noexcept { adopt(); }
        Graph (const Graph& other) noexcept
            : axes (other.axes)
            , data (other.data)
            , dirty (other.dirty)
            , updated (other.updated)
        {
            adopt();
        }

        Graph& operator= (const Graph& other) noexcept
        {
            axes = other.axes;
            for (int i = 0; i < numSeries; ++i)
                static_cast<Array<Point, pointsPerSeries + 1>&> (data[i]) = other.data[i];
            dirty = other.dirty;
            updated = other.updated;
            return *this;
        }

        /** Fixes the ranges; pass Automatic (or equal ends) for an axis the plot should fit
            to the data. */
        void setAxes (const Axis& x, const Axis& y) noexcept
        {
            axes.x = x.isAutomatic() ? Axis{} : x;
            axes.y = y.isAutomatic() ? Axis{} : y;
            touch();
        }

        /** Empties every series; the plot shows the change even though nothing is left. */
        void clear() noexcept
        {
            for (auto& s : data.series)
                s.clear();
            touch();
        }

        /** Fills in every empty range of `result` from the accepted points of all series:
            x finite, y not NaN, and the coordinate itself finite. */
        void getAxes (Axes& result) const noexcept
        {
            fit (result.x, &Point::x);
            fit (result.y, &Point::y);
        }

    private:
        void adopt() noexcept
        {
            for (auto& s : data.series)
                s.owner = this;
        }

        void touch() noexcept
        {
            dirty = 1;
            updated = true;
        }

        static bool accepted (const Point& p, double Point::*coordinate) noexcept
        {
            return __builtin_isfinite (p.x) && !__builtin_isnan (p.y) && __builtin_isfinite (p.*coordinate);
        }

        void fit (Axis& axis, double Point::*coordinate) const noexcept
        {
            if (!axis.empty())
                return;

            axis = {};
            bool started = false;
            for (auto& s : data.series)
                for (auto& p : s)
                    if (accepted (p, coordinate))
                    {
                        const double v = p.*coordinate;
                        if (!started)
                            axis = { v, v };
                        else if (v < axis.minimum)
                            axis.minimum = v;
                        else if (v > axis.maximum)
                            axis.maximum = v;
                        started = true;
                    }

            auto clean = [] (double& end)
            {
                const double size = __builtin_fabs (end);
                if (size < 1e-10 || size > 1e9)
                    end = 0.0;
            };
            clean (axis.minimum);
            clean (axis.maximum);
            if (axis.maximum < axis.minimum)
                axis = {};
            if (axis.minimum == axis.maximum && axis.minimum != 0.0)
                axis = axis.minimum > 0.0 ? Axis{ 0.0, axis.minimum } : Axis{ axis.minimum, 0.0 };
        }
    };
} // namespace Generic
} // namespace vorla
