/*
 * Draws a lab summary as one standalone SVG document, returned as a string. Render first fixes the
 * layout from the number of milestones and stalls, then writes from top to bottom: title, time
 * grid, milestone rows, the two band charts and the list of waits. The grid, the rows and the
 * bands share one time scale, so a moment lies at the same horizontal place in all of them. The
 * helpers above it only format numbers, times, text and colours.
 */
#include "app/lab/SummarySvg.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/lab/LabSummary.h"

namespace {

constexpr double kWidth = 1100, kLeft = 230, kRight = 80, kTop = 50;
constexpr double kRow = 14, kBand = 150, kGap = 50;

// One decimal is enough for pixel positions and keeps the document short.
std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// Ids go into element text, where a raw < or & would break the XML. Each source character is
// handled once, so the & of an inserted entity is not escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Adding 0.5 before the cast rounds a non-negative time to the nearest second. Hours are not split
// off: 3725 seconds reads 62:05.
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", s / 60, s % 60);
    return buffer;
}

// Any kind not listed gets the last colour, so a new kind still draws without a change here.
const char* Colour(const std::string& kind) {
    if (kind == "room")
        return "#2a6fdb";
    if (kind == "part")
        return "#7fa6e6";
    if (kind == "heroLevel")
        return "#7b3fc4";
    if (kind == "battleLevel")
        return "#2e9e3e";
    if (kind == "mutant")
        return "#c0399b";
    return "#d08a00";
}

}  // namespace

std::string SummarySvg::Render(const LabSummary& summary) {
    const LabSummary::Settings& settings = summary.GetSettings();
    const auto& milestones = summary.Milestones();
    const auto& bands = summary.Bands();
    // At least a minute, so the scale never divides by zero, and stretched to the last band sample
    // if that lies later. Taking only the last one assumes the bands are in time order.
    double end = std::max(settings.seconds, 60.0);
    if (!bands.empty())
        end = std::max(end, bands.back().t);
    const double plot = kWidth - kLeft - kRight;
    // Maps seconds to pixels, clamped to the plot. The plot is 1100 - 230 - 80 = 790 wide, so half
    // of the time span lands at 230 + 395 = 625.
    auto x = [&](double t) { return kLeft + plot * std::clamp(t / end, 0.0, 1.0); };
    // Each section starts where the one above ends, so the height follows from the counts. Ten
    // milestones end at 50 + 140 = 190, the bands start at 240 and the waits at 640; five waits
    // make the height 760. An empty list still keeps the room of one row.
    const double rowsBottom = kTop + kRow * double(std::max<size_t>(milestones.size(), 1));
    const double bandsTop = rowsBottom + kGap;
    const double stallsTop = bandsTop + 2 * (kBand + kGap);
    const double height = stallsTop + 20 + 16 * double(summary.Stalls().size()) + 20;

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << Num(height) << "\" viewBox=\"0 0 " << kWidth << " " << Num(height)
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"10\" y=\"20\" font-size=\"15\">helixlab balance lab: seeds "
        << settings.firstSeed << ".." << settings.lastSeed << ", " << summary.Succeeded()
        << " runs of " << Num(settings.seconds / 60.0) << " min";
    if (summary.FailedCount() > 0)
        svg << ", " << summary.FailedCount() << " failed";
    svg << "</text>\n"
        << "<text x=\"10\" y=\"38\">time to reach each milestone: bar from the 10th to the 90th "
           "percentile, mark at the median; right: seeds that reached it</text>\n";

    // The time grid, in minutes.
    const int minutes = static_cast<int>(end / 60.0);
    // Widens the spacing as the run grows so the labels do not crowd: 60 minutes gives a step of
    // 5, while anything under 24 keeps a line per minute.
    const int step = std::max(1, minutes / 12);
    for (int m = 0; m <= minutes; m += step) {
        svg << "<line x1=\"" << Num(x(m * 60.0)) << "\" y1=\"" << kTop << "\" x2=\""
            << Num(x(m * 60.0)) << "\" y2=\"" << Num(rowsBottom) << "\" stroke=\"#eee\"/>\n"
            << "<text x=\"" << Num(x(m * 60.0)) << "\" y=\"" << Num(rowsBottom + 14)
            << "\" text-anchor=\"middle\">" << m << " min</text>\n";
    }
    for (size_t i = 0; i < milestones.size(); ++i) {
        const LabSummary::MilestoneStats& m = milestones[i];
        // The middle of the row; the bar, the median mark and the labels are all placed around it.
        const double y = kTop + kRow * double(i) + kRow / 2;
        const char* colour = Colour(m.kind);
        svg << "<g class=\"milestone\"><title>" << Escape(m.id) << ": reached by " << m.reached
            << "/" << summary.Succeeded();
        if (m.time.median)
            svg << ", median " << Clock(*m.time.median);
        svg << "</title>\n<text x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(y + 4)
            << "\" text-anchor=\"end\">" << Escape(m.id) << "</text>\n";
        // The percentiles are optional. Without a 10th there is no bar at all; without a 90th the
        // bar runs to the right edge in a fainter fill.
        if (m.time.p10) {
            // An open end: more than a tenth of the seeds never got there.
            const double to = m.time.p90 ? x(*m.time.p90) : x(end);
            // At least one pixel wide, so a milestone that the seeds reach at nearly the same time
            // stays visible.
            svg << "<rect x=\"" << Num(x(*m.time.p10)) << "\" y=\"" << Num(y - 4) << "\" width=\""
                << Num(std::max(1.0, to - x(*m.time.p10)))
                << "\" height=\"8\" stroke=\"none\" fill=\"" << colour << "\" fill-opacity=\""
                << (m.time.p90 ? "0.45" : "0.2") << "\"/>\n";
        }
        if (m.time.median) {
            svg << "<rect x=\"" << Num(x(*m.time.median) - 1.5) << "\" y=\"" << Num(y - 6)
                << "\" width=\"3\" height=\"12\" stroke=\"none\" fill=\"#222\"/>\n";
        }
        svg << "<text x=\"" << Num(kWidth - kRight + 6) << "\" y=\"" << Num(y + 4) << "\">"
            << m.reached << "/" << summary.Succeeded() << "</text></g>\n";
    }

    // What differs between the two charts, so that one loop draws both. pick selects the
    // percentiles by reference and captures nothing, which lets a lambda become a plain function
    // pointer.
    struct Series {
        const char* title;
        const char* colour;
        const char* light;  // the band's fill
        const LabSummary::Percentiles& (*pick)(const LabSummary::Band&);
    };
    const Series series[] = {{"money held", "#d08a00", "#f3dcae",
                              [](const LabSummary::Band& b) -> const auto& {return b.money;
}
}
, {"DNA held", "#1c8f5a", "#bfe4cf", [](const LabSummary::Band& b) -> const auto& {return b.dna;
}
}
,
}
;
for (int s = 0; s < 2; ++s) {
    const double top = bandsTop + s * (kBand + kGap);
    const double bottom = top + kBand;
    // Starting at 1 keeps the scale from dividing by zero when nothing was held or there are no
    // bands.
    double high = 1;
    for (const LabSummary::Band& b : bands)
        high = std::max(high, series[s].pick(b).p90.value_or(0));
    // SVG's y grows downwards, hence the subtraction: with a high of 200, a value of 50 sits 37.5
    // above the bottom.
    auto y = [&](double v) { return bottom - kBand * v / high; };
    svg << "<g class=\"band\">\n<text x=\"" << kLeft << "\" y=\"" << Num(top - 6)
        << "\" font-weight=\"bold\">" << series[s].title
        << " (band: 10th to 90th percentile, line: median)</text>\n"
        << "<rect x=\"" << kLeft << "\" y=\"" << Num(top) << "\" width=\"" << plot << "\" height=\""
        << kBand << "\" fill=\"none\" stroke=\"#999\"/>\n"
        << "<text x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(top + 10) << "\" text-anchor=\"end\">"
        << Num(high) << "</text>\n"
        << "<text x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(bottom)
        << "\" text-anchor=\"end\">0</text>\n";
    if (!bands.empty()) {
        svg << "<polygon fill=\"" << series[s].light << "\" stroke=\"none\" points=\"";
        // The outline runs along the 90th percentile forwards and back along the 10th in reverse;
        // two forward passes would make the polygon cross itself. Missing percentiles are drawn as
        // 0.
        for (const LabSummary::Band& b : bands)
            svg << Num(x(b.t)) << "," << Num(y(series[s].pick(b).p90.value_or(0))) << " ";
        for (auto b = bands.rbegin(); b != bands.rend(); ++b)
            svg << Num(x(b->t)) << "," << Num(y(series[s].pick(*b).p10.value_or(0))) << " ";
        svg << "\"/>\n<polyline fill=\"none\" stroke=\"" << series[s].colour
            << "\" stroke-width=\"2\" points=\"";
        for (const LabSummary::Band& b : bands)
            svg << Num(x(b.t)) << "," << Num(y(series[s].pick(b).median.value_or(0))) << " ";
        svg << "\"/>\n";
    }
    svg << "</g>\n";
}

svg << "<text x=\"10\" y=\"" << Num(stallsTop) << "\" font-weight=\"bold\">longest waits "
    << "(median, 90th percentile and longest time from a milestone to the next)</text>\n";
double y = stallsTop + 18;
for (const LabSummary::Stall& s : summary.Stalls()) {
    svg << "<text x=\"10\" y=\"" << Num(y) << "\">after " << Escape(s.after)
        << " (next: " << Escape(s.next) << "): " << Clock(s.wait.median.value_or(0)) << ", "
        << Clock(s.wait.p90.value_or(0)) << ", " << Clock(s.longest) << " over " << s.runs
        << " runs</text>\n";
    // Must match the 16 per stall counted in the height, or the last lines would fall outside the
    // picture.
    y += 16;
}
svg << "</svg>\n";
return svg.str();
}
