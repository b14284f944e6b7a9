#pragma once

/** The window's pictures, as Base64 text of PNG files. */
namespace Background
{
/** The background tile: 1280 x 500, greyscale, seamless from its right edge to its left. */
extern const char* const data;
} // namespace Background

namespace Logo
{
/** The logo: 360 x 64 with alpha. */
extern const char* const data;
} // namespace Logo
