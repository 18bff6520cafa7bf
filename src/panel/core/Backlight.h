#pragma once
// Which picture and label colour a backlight state (0 OFF, 1 ON1, 2 ON2)
// asks for, from the options as read at the moment it is applied.
#include <QString>
#include <array>
#include <cstdint>

namespace q58 {
struct Options; // settings/core/Options.h
}

namespace q58::backlight {

inline constexpr int kStateCount = 3;

struct Options
{
    bool individual = false;                        // pictures chosen one by one
    std::array<bool, kStateCount> userPanel{};      // each state on the user's picture
    std::array<QString, kStateCount> paths;         // txtSelectPanel(0..2)
    std::array<int32_t, kStateCount> labelColour{}; // Command5(0..2) background, 0xBBGGRR
};

enum class Source {
    BuiltIn,  // the window's built-in picture of the state
    UserFile, // the user's picture file
    None,     // not a backlight state: the picture stays
};

struct Decision
{
    Source source = Source::None;
    int builtIn = -1;        // builtInPictures index, for BuiltIn
    QString path;            // for UserFile
    int32_t labelColour = 0; // 0xBBGGRR; black for an unknown state
};

Decision decide(int16_t index, const Options& options);

// The backlight's part of the user's options.
Options fromOptions(const q58::Options& options);

} // namespace q58::backlight
