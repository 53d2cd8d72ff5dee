#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The board's lines: drawn one at a time as vertical stroked text in the side column at the
// screen's right edge, and every frame turned into a horizontal band that sways over the picture.
namespace scene {

struct SideTextLine {
  std::uint16_t tick;  // the SceneTick at which the line is drawn
  std::string_view text;
};

// At tick 370 no line is drawn: the tick starts again from 0.
constexpr std::uint16_t SideTextCycleEnd = 370;
constexpr std::array<SideTextLine, 10> SideTextSchedule{{
    {20, "NiGHT FeRRY "},
    {50, "SysOp:      "},
    {80, "GLaSSFoX    "},
    {110, "SiNG NoW :  "},
    {160, "1-555-0142  "},
    {220, "   0-2      "},
    {250, " DayZ WareZ "},
    {290, " No LaMeRZ! "},
    {320, " CaLL NoW!  "},
    {350, "------------"},
}};

// Clears screen columns 296..319 and draws the line there in colour 7, reading upwards.
void DrawSideText(std::string_view line);

// Frame steps, in the order the frame loop calls them.
void RunSideTextSchedule();  // may draw the next line, or restart the tick at 370
void TransposeSideText();    // the side column's non-zero pixels into buffer rows 30..48
void StepWave();             // WaveOffset one step in its direction
void BoundWave();            // turns the wave at its limits

}  // namespace scene
