#pragma once
// Which picture and label colour a backlight state (0 OFF, 1 ON1, 2 ON2)
// asks for, from the options as read at the moment it is applied.
#include <QString>
#include <array>
#include <cstdint>

namespace q58::backlight {

inline constexpr int kStateCount = 3;

// The options dialog's "ユーザーパネル" and "内蔵" buttons (Option3 indices)
// of each state, OFF, ON1, ON2.
inline constexpr std::array<int, kStateCount> kUserPanelOption = {6, 2, 5};
inline constexpr std::array<int, kStateCount> kBuiltInOption = {7, 3, 4};
// Option3 indices of the mode: automatic built-in panels, or one by one.
inline constexpr int kAutoOption = 0;
inline constexpr int kIndividualOption = 1;

struct Options
{
    bool individual = false;                        // Option3(1) selected
    std::array<bool, kStateCount> userPanel{};      // kUserPanelOption of each state selected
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
    int builtIn = -1;        // imgRes index, for BuiltIn
    QString path;            // for UserFile
    int32_t labelColour = 0; // 0xBBGGRR; black for an unknown state
};

Decision decide(int16_t index, const Options& options);

} // namespace q58::backlight
