#pragma once
// A small line and point chart written as SVG: axes with ticks, a log or linear y axis, lines
// or points per series, dashed reference lines and a legend. Enough for the pace report.
#include <string>
#include <utility>
#include <vector>

namespace pace {

struct Series {
    std::string name;
    std::vector<std::pair<double, double>> points;
    // Points only (a scatter), else a line through them.
    bool dots = false;
    // Holds each value until the next point (a level that steps).
    bool steps = false;
    bool dashed = false;
    // Index into the palette; -1 takes the series' place.
    int colour = -1;
};

struct Chart {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    bool logY = false;
    std::vector<Series> series;
    // Horizontal reference lines: value and label.
    std::vector<std::pair<double, std::string>> lines;
    // Category names for whole-number x ticks (1, 2, ...), empty for numbers.
    std::vector<std::string> xCategories;
    double width = 900, height = 520;
};

std::string RenderSvg(const Chart& chart);
// Writes the chart to `path`; false when the file cannot be written.
bool WriteSvg(const Chart& chart, const std::string& path);

}  // namespace pace
