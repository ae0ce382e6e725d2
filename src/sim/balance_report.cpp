// Charts are drawn by hand as SVG paths: four line charts and a bar chart do not need a plotting
// library, and the page must open without a network.
#include "sim/balance_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

namespace fw::sim {
namespace {

// Turns a list of simulator runs into one HTML string, with each section built by a helper that
// returns its fragment and BalanceReportHtml joining them. The time charts first fix one Axes from
// all the runs, then draw the Frame once and lay each run's curve and milestone marks over it, so
// runs can be compared point for point. A run is known by its index, which picks its colour in
// every chart, table and legend. No bounds check guards that lookup, so a caller may pass at most
// as many runs as there are colours here.
constexpr const char* kColors[] = {"#d9480f", "#1c7ed6", "#2b8a3e"};
// SVG pixels. The margins leave a plot area of 810 by 240, whose bottom edge is at y = 260 because
// SVG's y grows downwards. Tick labels are written into the margins.
constexpr double kW = 900, kH = 300, kLeft = 70, kRight = 20, kTop = 20, kBottom = 40;

// Works one character at a time on the input, so the ampersand of an entity just written is not
// escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// 5400 s gives "1.50 h" and 90 s gives "1.5 min".
std::string Clock(double s) {
    if (s < 3600.0) return fmt::format("{:.1f} min", s / 60.0);
    return fmt::format("{:.2f} h", s / 3600.0);
}

// 1500 gives "1.5K" and 2500000 gives "2.50M"; anything below a thousand, negative values
// included, is rounded to a whole number.
std::string Money(double v) {
    if (v >= 1e9) return fmt::format("{:.2f}B", v / 1e9);
    if (v >= 1e6) return fmt::format("{:.2f}M", v / 1e6);
    if (v >= 1e3) return fmt::format("{:.1f}K", v / 1e3);
    return fmt::format("{:.0f}", v);
}

// An empty optional is a milestone the run did not reach.
std::string OrDash(const std::optional<double>& t) {
    return t ? Clock(*t) : "-";
}

// One chart's axes: x on the player's clock (hours, or minutes for short runs), y linear or log.
struct Axes {
    double xMax = 1, yMin = 0, yMax = 1;
    bool log = false;
    bool hours = true;
    // Seconds to pixels. A time past xMax is held at the right edge instead of running out of the
    // plot.
    double X(double t) const { return kLeft + (kW - kLeft - kRight) * std::min(t / xMax, 1.0); }
    double Y(double v) const {
        double f = 0;
        if (log) {
            // Raising v to yMin keeps zero and negative values out of log10. The log scale needs
            // yMin above 0 and yMax above yMin, or the division below breaks. With yMin 1 and yMax
            // 10000, a value of 100 gives f = 0.5 and so y = 140.
            const double lv = std::log10(std::max(v, yMin));
            f = (lv - std::log10(yMin)) / (std::log10(yMax) - std::log10(yMin));
        } else {
            f = (v - yMin) / (yMax - yMin);
        }
        return kH - kBottom - (kH - kTop - kBottom) * std::clamp(f, 0.0, 1.0);
    }
};

// Draws what all runs of a chart share: border, time grid and value labels. The axes must be final
// before this call, since the curves drawn later use the same mapping.
std::string Frame(const Axes& a, const std::string& yLabel) {
    std::string s =
        fmt::format("<rect x='{}' y='{}' width='{}' height='{}' fill='none' stroke='#999'/>", kLeft,
                    kTop, kW - kLeft - kRight, kH - kTop - kBottom);
    const double unit = a.hours ? 3600.0 : 60.0;
    const double span = a.xMax / unit;
    double step = 1;
    // Takes the smallest step that cuts the span into at most 12 intervals: 30 h fails with 1 and
    // 2 (30 and 15 intervals) and settles on 5.
    for (double c : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
        if (span / c <= 12) {
            step = c;
            break;
        }
    // The small tolerance keeps the last tick when the division left span a hair under a whole
    // number.
    for (double v = 0; v <= span + 1e-9; v += step) {
        const double x = a.X(v * unit);
        s += fmt::format(
            "<line x1='{0:.1f}' x2='{0:.1f}' y1='{1}' y2='{2}' stroke='#eee'/><text x='{0:.1f}' "
            "y='{3}' font-size='11' text-anchor='middle'>{4}{5}</text>",
            x, kTop, kH - kBottom, kH - kBottom + 14, v, a.hours ? " h" : " min");
    }
    if (a.log) {
        // One grid line per power of ten. Starting at the rounded-up exponent keeps the first line
        // inside the plot when yMin is not itself a power of ten.
        for (double d = std::ceil(std::log10(a.yMin)); d <= std::log10(a.yMax) + 1e-9; d += 1) {
            const double y = a.Y(std::pow(10.0, d));
            s += fmt::format(
                "<line x1='{0}' x2='{1}' y1='{2:.1f}' y2='{2:.1f}' stroke='#eee'/><text x='{3}' "
                "y='{4:.1f}' font-size='11' text-anchor='end'>{5}</text>",
                kLeft, kW - kRight, y, kLeft - 4, y + 4, Money(std::pow(10.0, d)));
        }
    } else {
        // Five labels at quarters of the range. They are printed as durations, so a linear axis
        // here has to carry seconds, as the wait chart does.
        for (int i = 0; i <= 4; ++i) {
            const double v = a.yMin + (a.yMax - a.yMin) * i / 4;
            s += fmt::format("<text x='{}' y='{:.1f}' font-size='11' text-anchor='end'>{}</text>",
                             kLeft - 4, a.Y(v) + 4, Clock(v));
        }
    }
    // The value label is rotated about its own anchor point, so it turns in place at mid-height.
    s += fmt::format(
        "<text x='{}' y='{}' font-size='12' text-anchor='middle'>player's clock</text><text "
        "x='14' y='{}' font-size='12' transform='rotate(-90 14 {})' "
        "text-anchor='middle'>{}</text>",
        (kLeft + kW - kRight) / 2, kH - 6, kH / 2, kH / 2, Escape(yLabel));
    return s;
}

// Milestones as dashed vertical lines in the run's colour.
std::string Marks(const Axes& a, const SimReport& r, const char* color) {
    std::vector<std::pair<double, std::string>> marks;
    const Milestones& m = r.milestones;
    // Index 0 is the second factory, hence i + 2 in the label. Milestones not reached get no mark.
    for (int i = 0; i < 3; ++i)
        if (m.factory[i]) marks.emplace_back(*m.factory[i], fmt::format("factory {}", i + 2));
    if (m.allBought) marks.emplace_back(*m.allBought, "all bought");
    std::string s;
    for (const auto& [t, label] : marks) {
        s += fmt::format(
            "<g class='milestone' data-profile='{4}' data-label='{3}'><line x1='{0:.1f}' "
            "x2='{0:.1f}' y1='{1}' y2='{2}' stroke='{5}' stroke-dasharray='4 3'/><text "
            "x='{6:.1f}' y='{7}' font-size='10' fill='{5}'>{3}</text></g>",
            a.X(t), kTop, kH - kBottom, label, r.profile, color, a.X(t) + 3, kTop + 12);
    }
    return s;
}

// Value is a template parameter so that any callable taking a Sample will do.
template <class Value>
std::string Line(const Axes& a, const SimReport& r, const char* series, const char* color,
                 Value value) {
    std::string points;
    for (const Sample& s : r.series) {
        const double v = value(s);
        // Zero and below have no place on a log scale. The point is left out, and the polyline
        // joins its neighbours straight across the gap; values between 0 and yMin are kept and
        // drawn on the bottom edge.
        if (a.log && v <= 0) continue;
        points += fmt::format("{:.1f},{:.1f} ", a.X(s.t), a.Y(v));
    }
    return fmt::format(
        "<polyline class='series' data-series='{}' data-profile='{}' fill='none' stroke='{}' "
        "stroke-width='1.5' points='{}'/>",
        series, r.profile, color, points);
}

std::string Legend(const std::vector<SimReport>& runs) {
    std::string s = "<p class='legend'>";
    for (size_t i = 0; i < runs.size(); ++i)
        s += fmt::format("<span style='color:{}'>&#9632; {}</span> ", kColors[i],
                         Escape(runs[i].profile));
    return s + "</p>";
}

// Every chart takes its time axis from the longest run, so a shorter run simply ends earlier. xMax
// starts at 1, which keeps X from dividing by zero when there are no runs or they have no length.
// Labels switch to hours above two hours.
Axes TimeAxes(const std::vector<SimReport>& runs) {
    Axes a;
    for (const SimReport& r : runs) a.xMax = std::max(a.xMax, r.simSeconds);
    a.hours = a.xMax > 2 * 3600.0;
    return a;
}

std::string LogChart(const std::vector<SimReport>& runs, const char* series, const char* label,
                     double (*value)(const Sample&)) {
    Axes a = TimeAxes(runs);
    a.log = true;
    // The floor of 10 gives the axis at least one full decade, so Y never divides by a zero log
    // range.
    double hi = 10;
    for (const SimReport& r : runs)
        for (const Sample& s : r.series) hi = std::max(hi, value(s));
    a.yMin = 1;
    // Rounded up to a whole decade: a peak of 2500 gives a top of 10000.
    a.yMax = std::pow(10.0, std::ceil(std::log10(hi)));
    std::string s =
        fmt::format("<svg class='chart' data-chart='{}' width='{}' height='{}'>", series, kW, kH) +
        Frame(a, label);
    for (size_t i = 0; i < runs.size(); ++i) {
        s += Line(a, runs[i], series, kColors[i], value);
        s += Marks(a, runs[i], kColors[i]);
    }
    return s + "</svg>";
}

// Each stretch with nothing affordable is a spike as tall as the wait.
std::string WaitChart(const std::vector<SimReport>& runs) {
    Axes a = TimeAxes(runs);
    // At least a minute of range, so runs without waits still get a usable axis. The 5 % added
    // below keeps the tallest spike off the top border.
    double hi = 60;
    for (const SimReport& r : runs)
        for (const Wait& w : r.waits) hi = std::max(hi, w.length);
    a.yMax = hi * 1.05;
    std::string s =
        fmt::format("<svg class='chart' data-chart='wait' width='{}' height='{}'>", kW, kH) +
        Frame(a, "time until the next affordable purchase");
    for (size_t i = 0; i < runs.size(); ++i) {
        std::string d;
        // Each wait is its own move and vertical stroke, so spikes are not joined. It stands at
        // the middle of the wait: one starting at 600 s and lasting 120 s is drawn at 660 s.
        for (const Wait& w : runs[i].waits)
            d += fmt::format("M{0:.1f} {1:.1f}V{2:.1f}", a.X(w.start + w.length / 2), a.Y(0),
                             a.Y(w.length));
        s += fmt::format(
            "<path class='series' data-series='wait' data-profile='{}' stroke='{}' "
            "stroke-width='1.5' fill='none' d='{}'/>",
            runs[i].profile, kColors[i], d.empty() ? "M0 0" : d);
        s += Marks(a, runs[i], kColors[i]);
    }
    return s + "</svg>";
}

std::string SpendingShares(const std::vector<SimReport>& runs) {
    std::string s = "<h2>Share of spending per kind of purchase</h2>";
    for (size_t i = 0; i < runs.size(); ++i) {
        std::map<std::string, double> byKind;
        // Sums are kept in double because the integer prices of a long run can add up to more than
        // an int holds.
        double total = 0;
        for (const PurchaseRecord& p : runs[i].purchases) {
            byKind[p.kind] += p.price;
            total += p.price;
        }
        std::vector<std::pair<std::string, double>> rows(byKind.begin(), byKind.end());
        // Largest share first. The sort is not stable, so the order of equal sums is not
        // guaranteed.
        std::sort(rows.begin(), rows.end(),
                  [](const auto& x, const auto& y) { return x.second > y.second; });
        const double h = 22;
        s += fmt::format(
            "<h3 style='color:{}'>{}</h3><svg class='shares' data-profile='{}' "
            "width='{}' height='{}'>",
            kColors[i], Escape(runs[i].profile), runs[i].profile, kW,
            h * static_cast<double>(rows.size()) + 4);
        double y = 2;
        for (const auto& [kind, spent] : rows) {
            // Guards against 0 / 0 when everything bought was free.
            const double share = total > 0 ? spent / total : 0;
            // A full share is 600 pixels wide, which leaves room for the kind on the left and the
            // figures on the right. A share of 0.25 gives a bar of 150 pixels with its text
            // starting at x = 272.
            s += fmt::format(
                "<g class='share' data-kind='{0}' data-share='{1:.4f}'><text x='110' y='{2:.0f}' "
                "font-size='12' text-anchor='end'>{0}</text><rect x='116' y='{3:.0f}' "
                "width='{4:.1f}' height='{5}' fill='{6}'/><text x='{7:.1f}' y='{2:.0f}' "
                "font-size='12'>{8:.1f} % ({9})</text></g>",
                kind, share, y + 15, y + 3, (kW - 300) * share, h - 6, kColors[i],
                122 + (kW - 300) * share, share * 100, Money(spent));
            y += h;
        }
        s += "</svg>";
    }
    return s;
}

std::string FirstBuys(const std::vector<SimReport>& runs) {
    std::string s = "<h2>First purchase of each factory, line field and department</h2>";
    for (size_t i = 0; i < runs.size(); ++i) {
        s += fmt::format(
            "<h3 style='color:{}'>{}</h3><table class='firsts' data-profile='{}'><tr><th>what</th>"
            "<th>player's clock</th><th>game time</th><th>price</th></tr>",
            kColors[i], Escape(runs[i].profile), runs[i].profile);
        for (const PurchaseRecord& p : runs[i].purchases) {
            // These strings must match the kinds the simulator records exactly. Rows keep the
            // order of the purchase list, and each matching record gets a row.
            if (p.kind != "factory" && p.kind != "lineField" && p.kind != "department") continue;
            s += fmt::format("<tr><td>factory {} {}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                             p.factory + 1, Escape(p.what), Clock(p.t), Clock(p.gameT),
                             Money(p.price));
        }
        s += "</table>";
    }
    return s;
}

std::string Summary(const std::vector<SimReport>& runs) {
    std::string s =
        "<table class='summary'><tr><th>profile</th><th>run</th><th>game time</th><th>factory "
        "2</th><th>factory 3</th><th>factory 4</th><th>all bought</th><th>longest wait first "
        "6 h</th><th>after 6 h</th><th>largest price</th><th>largest balance while something "
        "was left</th><th>top income / cap per factory</th></tr>";
    for (size_t i = 0; i < runs.size(); ++i) {
        const SimReport& r = runs[i];
        const Milestones& m = r.milestones;
        int maxPrice = 0;
        for (const PurchaseRecord& p : r.purchases) maxPrice = std::max(maxPrice, p.price);
        std::string incomes;
        // Four factories, although the milestones hold three: the first one has no purchase time
        // to report.
        for (size_t f = 0; f < 4; ++f)
            incomes += fmt::format("{}{} / {}", f ? ", " : "", Money(r.topIncome[f]),
                                   Money(r.incomeCap[f]));
        // The values must stay in the order of the header cells above; the colour comes first and
        // fills no cell of its own.
        s += fmt::format(
            "<tr><td style='color:{}'>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}"
            "</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
            kColors[i], Escape(r.profile), Clock(r.simSeconds), Clock(r.gameSeconds),
            OrDash(m.factory[0]), OrDash(m.factory[1]), OrDash(m.factory[2]), OrDash(m.allBought),
            Clock(m.longestWaitFirst6h), Clock(m.longestWaitAfter6h), Money(maxPrice),
            Money(r.maxBalanceWhileLeft), incomes);
    }
    return s + "</table>";
}

}  // namespace

std::string BalanceReportHtml(const std::vector<SimReport>& runs) {
    std::string page =
        "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Fillworks balance "
        "report</title><style>body{font-family:sans-serif;margin:20px;color:#222}"
        "table{border-collapse:collapse;font-size:13px;margin:8px 0}td,th{border:1px solid "
        "#ccc;padding:3px 6px;text-align:left}svg{display:block;margin:6px 0}"
        ".legend span{margin-right:16px;font-weight:bold}</style></head><body>"
        "<h1>Fillworks balance report</h1><p>Every time is on the player's clock (real time "
        "with the app open or closed); game time runs faster under speed upgrades and "
        "boosts.</p>";
    page += Summary(runs) + Legend(runs);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // LogChart takes.
    page += "<h2>Balance</h2>" +
            LogChart(runs, "balance", "balance", [](const Sample& s) { return s.balance; });
    page +=
        "<h2>Income per second of the player's clock</h2>" +
        LogChart(runs, "income", "income / s", [](const Sample& s) { return s.incomePerSecond; });
    page += "<h2>Time until the next affordable purchase</h2>" + WaitChart(runs);
    page += SpendingShares(runs) + FirstBuys(runs);
    return page + "</body></html>\n";
}

}  // namespace fw::sim
