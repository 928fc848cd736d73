/*
 * Turns a Chart into one SVG string in RenderSvg, which WriteSvg then puts in a file. RenderSvg
 * first finds the data range, then widens it so that neither axis has zero length, and only then
 * fixes the two mappings from data to pixels that all later drawing shares. Later elements paint
 * over earlier ones, so the grid comes first and the series follow the reference lines. The
 * helpers format numbers, escape text and choose tick values.
 */
#include "bench/pace/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace pace {

namespace {

const char* const kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                "#8c564b", "#e377c2", "#7f7f7f", "#17becf", "#bcbd22"};

// Coordinates keep one decimal, so 12.34 is written as 12.3.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// Works character by character into a new string, so the ampersand of an entity it has just
// written is not escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A tick label: 1.5k, 2M, 0.25.
std::string Short(double v) {
    // The size is judged on the absolute value, so -1500 becomes -1.5k.
    char b[32];
    const double a = std::fabs(v);
    if (a >= 1e12)
        std::snprintf(b, sizeof b, "%.3ge12", v / 1e12);
    else if (a >= 1e9)
        std::snprintf(b, sizeof b, "%gB", v / 1e9);
    else if (a >= 1e6)
        std::snprintf(b, sizeof b, "%gM", v / 1e6);
    else if (a >= 1e3)
        std::snprintf(b, sizeof b, "%gk", v / 1e3);
    else
        std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Round steps (1, 2, 5 times a power of ten) about `count` of them over the range.
std::vector<double> Ticks(double lo, double hi, int count) {
    // For 0 to 105 with a count of 6, raw is 17.5 and p is 10. The first multiple that reaches raw
    // is 2 * 10, so the ticks are 0, 20, 40, 60, 80 and 100. An empty or reversed range gives the
    // single tick lo.
    std::vector<double> out;
    if (!(hi > lo)) return {lo};
    const double raw = (hi - lo) / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) {
            step = m * p;
            break;
        }
    // Starts at the first multiple of the step inside the range. The tiny allowance keeps a last
    // tick that rounding pushed just past hi, and a tick that should be zero is set to exactly 0
    // so its label is not something like 1e-17.
    for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step)
        out.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    return out;
}

}  // namespace

std::string RenderSvg(const Chart& c) {
    const double left = 80, right = 190, top = 40, bottom = 60;
    const double pw = c.width - left - right, ph = c.height - top - bottom;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const Series& s : c.series)
        for (auto [x, y] : s.points) {
            // Values that cannot be placed must not stretch the range: on a log axis zero and
            // below have no position.
            if (!std::isfinite(x) || !std::isfinite(y) || (c.logY && y <= 0)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // Reference lines widen the y range too, so that a target above all the data still shows.
    for (const auto& l : c.lines)
        if (!c.logY || l.first > 0) y0 = std::min(y0, l.first), y1 = std::max(y1, l.first);
    // x0 is still infinite when no point was usable, and plain default axes are drawn instead.
    if (!std::isfinite(x0)) x0 = 0, x1 = 1, y0 = c.logY ? 1 : 0, y1 = c.logY ? 10 : 1;
    // Three categories give 0.5 to 3.5, which puts them at 1, 2 and 3 with half a place of margin
    // at either end.
    if (!c.xCategories.empty()) x0 = 0.5, x1 = c.xCategories.size() + 0.5;
    if (x1 <= x0) x1 = x0 + 1;
    if (c.logY) {
        // The log axis covers whole decades: data from 3 to 450 gives 1 to 1000. If all values are
        // exactly 100, both ends round to 100 and the top moves to 1000, which keeps Y from
        // dividing by zero.
        y0 = std::pow(10.0, std::floor(std::log10(y0)));
        y1 = std::pow(10.0, std::ceil(std::log10(y1)));
        if (y1 <= y0) y1 = y0 * 10;
    } else {
        // A linear axis takes in zero and gets 5% of headroom, so 0 to 100 ends at 105.
        y0 = std::min(y0, 0.0);
        if (y1 <= y0) y1 = y0 + 1;
        y1 += (y1 - y0) * 0.05;
    }
    auto X = [&](double x) { return left + (x - x0) / (x1 - x0) * pw; };
    // SVG's y grows downwards, so the fraction is subtracted from the bottom edge. At the default
    // height of 520 the plot is 420 high: y0 lands at 460 and y1 at 40.
    auto Y = [&](double y) {
        const double f = c.logY
                             ? (std::log10(y) - std::log10(y0)) / (std::log10(y1) - std::log10(y0))
                             : (y - y0) / (y1 - y0);
        return top + ph - f * ph;
    };

    std::string o;
    o += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(c.width) + "\" height=\"" +
         Num(c.height) + "\" viewBox=\"0 0 " + Num(c.width) + " " + Num(c.height) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    o += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    o += "<text x=\"" + Num(c.width / 2) + "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">" +
         Escape(c.title) + "</text>\n";
    // Grid and ticks.
    if (c.logY) {
        // The factor on y1 keeps the top decade's line when repeated multiplication overshoots
        // slightly.
        for (double d = y0; d <= y1 * 1.0001; d *= 10) {
            o += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + pw) + "\" y1=\"" + Num(Y(d)) +
                 "\" y2=\"" + Num(Y(d)) + "\" stroke=\"#ddd\"/>\n";
            o += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(Y(d) + 4) +
                 "\" text-anchor=\"end\">" + Short(d) + "</text>\n";
        }
    } else {
        for (double t : Ticks(y0, y1, 6)) {
            o += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + pw) + "\" y1=\"" + Num(Y(t)) +
                 "\" y2=\"" + Num(Y(t)) + "\" stroke=\"#ddd\"/>\n";
            o += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(Y(t) + 4) +
                 "\" text-anchor=\"end\">" + Short(t) + "</text>\n";
        }
    }
    if (!c.xCategories.empty()) {
        for (std::size_t i = 0; i < c.xCategories.size(); ++i)
            o += "<text x=\"" + Num(X(i + 1.0)) + "\" y=\"" + Num(top + ph + 18) +
                 "\" text-anchor=\"middle\">" + Escape(c.xCategories[i]) + "</text>\n";
    } else {
        for (double t : Ticks(x0, x1, 8))
            o += "<text x=\"" + Num(X(t)) + "\" y=\"" + Num(top + ph + 18) +
                 "\" text-anchor=\"middle\">" + Short(t) + "</text>\n";
    }
    o += "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(pw) +
         "\" height=\"" + Num(ph) + "\" fill=\"none\" stroke=\"#444\"/>\n";
    o += "<text x=\"" + Num(left + pw / 2) + "\" y=\"" + Num(c.height - 18) +
         "\" text-anchor=\"middle\">" + Escape(c.xLabel) + "</text>\n";
    o += "<text transform=\"translate(18," + Num(top + ph / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + Escape(c.yLabel) + "</text>\n";
    for (const auto& [value, label] : c.lines) {
        if (c.logY && value <= 0) continue;
        o += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + pw) + "\" y1=\"" + Num(Y(value)) +
             "\" y2=\"" + Num(Y(value)) +
             "\" stroke=\"#555\" stroke-dasharray=\"6 4\"/>\n<text x=\"" + Num(left + pw - 4) +
             "\" y=\"" + Num(Y(value) - 4) + "\" text-anchor=\"end\" fill=\"#555\">" +
             Escape(label) + "</text>\n";
    }
    // Series, clipped to the plot.
    o += "<clipPath id=\"plot\"><rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" +
         Num(pw) + "\" height=\"" + Num(ph) + "\"/></clipPath>\n<g clip-path=\"url(#plot)\">\n";
    for (std::size_t i = 0; i < c.series.size(); ++i) {
        const Series& s = c.series[i];
        // The legend below repeats this choice and has to stay in step with it. The 10 is the
        // palette's length, so an eleventh series without its own colour gets the first one again.
        const char* colour = kPalette[(s.colour >= 0 ? s.colour : static_cast<int>(i)) % 10];
        if (s.dots) {
            for (auto [x, y] : s.points) {
                if (c.logY && y <= 0) continue;
                o += "<circle cx=\"" + Num(X(x)) + "\" cy=\"" + Num(Y(y)) + "\" r=\"2.2\" fill=\"" +
                     colour + "\" fill-opacity=\"0.6\"/>\n";
            }
            continue;
        }
        std::string d;
        double lastY = 0;
        bool first = true;
        for (auto [x, y] : s.points) {
            // A skipped point leaves no gap: the line runs from the last drawn point to the next
            // usable one.
            if (!std::isfinite(y) || (c.logY && y <= 0)) continue;
            // With steps, points (1, 2) and (3, 5) go across to (3, 2) and then up to (3, 5).
            if (first)
                d += "M" + Num(X(x)) + " " + Num(Y(y));
            else if (s.steps)
                d += " L" + Num(X(x)) + " " + Num(Y(lastY)) + " L" + Num(X(x)) + " " + Num(Y(y));
            else
                d += " L" + Num(X(x)) + " " + Num(Y(y));
            lastY = y;
            first = false;
        }
        if (d.empty()) continue;
        o += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.8\"" +
             (s.dashed ? " stroke-dasharray=\"5 3\"" : "") + "/>\n";
        // Category charts mark each point as well, so a series with a single point can be seen.
        if (!c.xCategories.empty())
            for (auto [x, y] : s.points)
                o += "<circle cx=\"" + Num(X(x)) + "\" cy=\"" + Num(Y(y)) + "\" r=\"3\" fill=\"" +
                     colour + "\"/>\n";
    }
    o += "</g>\n";
    // Legend.
    double ly = top + 8;
    for (std::size_t i = 0; i < c.series.size(); ++i) {
        const Series& s = c.series[i];
        // An unnamed series takes no legend row, but its index still counts for the colours.
        if (s.name.empty()) continue;
        const char* colour = kPalette[(s.colour >= 0 ? s.colour : static_cast<int>(i)) % 10];
        const double lx = left + pw + 14;
        o += "<line x1=\"" + Num(lx) + "\" x2=\"" + Num(lx + 22) + "\" y1=\"" + Num(ly) +
             "\" y2=\"" + Num(ly) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
             (s.dots ? "5" : "2") + "\"" + (s.dashed ? " stroke-dasharray=\"5 3\"" : "") +
             "/>\n<text x=\"" + Num(lx + 28) + "\" y=\"" + Num(ly + 4) + "\">" + Escape(s.name) +
             "</text>\n";
        ly += 17;
    }
    o += "</svg>\n";
    return o;
}

// Binary mode keeps the line ends as written on every platform. A failed open leaves the stream
// failed, which makes the result false; a missing directory is not created.
bool WriteSvg(const Chart& chart, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    f << RenderSvg(chart);
    return static_cast<bool>(f);
}

}  // namespace pace
