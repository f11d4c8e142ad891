// Renders a chart from a small text data file into a PNG, to look at the
// chart engine's output without the program.
//
// Data: one point per line, numbers separated by blanks or commas; '#'
// starts a comment. The first column is x and every further column is the
// y of one series (at most ten). A file with a single column plots it
// against the point index.
#include "chart/graph.h"
#include "chart/image_dc.h"

#include <QGuiApplication>
#include <QImage>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace vesk;

namespace {

// What the command line sets. The defaults stand for options left out; the two file names have
// none, and ParseOptions insists on both.
struct Options {
    int width = 640;
    int height = 415;
    int style = GS_LINES + GM_SQUARE;
    std::string xTitle = "Time [s]";
    std::string yTitle = "Amplitude";
    bool fixed = false;
    // x minimum, x maximum, y minimum, y maximum, as main hands them to SetFixedRanges; read only
    // when fixed is set.
    double range[4] = {};
    std::string dataFile;
    std::string pngFile;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: vesk_render_chart [--size WxH] [--style N] [--xtitle T] [--ytitle T]\n"
                 "                         [--fixed XMIN XMAX YMIN YMAX] DATA OUT.png\n");
}

bool ParseDouble(std::string_view text, double& value)
{
    if (text == "nan" || text == "inf" || text == "-inf") {
        value = text == "nan" ? NAN : (text == "inf" ? INFINITY : -INFINITY);
        return true;
    }
    // The whole text must be one number: "1.5" passes, "1.5x" stops at the x and is refused, and
    // so is "+1.5", as from_chars takes no leading plus. value may have been written even when the
    // result is false.
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // True when n more arguments follow this one. An option short of its values matches no
        // branch of its own and ends at the "--" test, which refuses it.
        auto next = [&](int n) { return i + n < argc; };
        if (arg == "--size" && next(1)) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 1 || o.height < 1 ||
                o.width > 10000 || o.height > 10000)
                return false;
        } else if (arg == "--style" && next(1)) {
            o.style = std::atoi(argv[++i]);
        } else if (arg == "--xtitle" && next(1)) {
            o.xTitle = argv[++i];
        } else if (arg == "--ytitle" && next(1)) {
            o.yTitle = argv[++i];
        } else if (arg == "--fixed" && next(4)) {
            o.fixed = true;
            for (double& v : o.range)
                if (!ParseDouble(argv[++i], v))
                    return false;
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    // Exactly two names, the data first and the picture second.
    if (files.size() != 2)
        return false;
    o.dataFile = files[0];
    o.pngFile = files[1];
    return true;
}

// Columns of the file; short rows are padded with NaN (no point drawn).
bool ReadColumns(const std::string& path, std::vector<std::vector<double>>& columns)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    std::size_t rows = 0;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::vector<double> row;
        std::size_t pos = 0;
        while (pos < line.size()) {
            // A run of separators counts as one, so "1,,2" holds two numbers and no empty column.
            // The carriage return is among them for files with CRLF line ends.
            const std::size_t start = line.find_first_not_of(" \t\r,", pos);
            if (start == std::string::npos)
                break;
            // The last number on a line has no separator after it; npos is then cut to the line's
            // length.
            const std::size_t end = std::min(line.find_first_of(" \t\r,", start), line.size());
            double v = 0;
            if (!ParseDouble(std::string_view(line).substr(start, end - start), v))
                return false;
            row.push_back(v);
            pos = end;
        }
        if (row.empty())
            continue;
        // A wider row opens new columns, filled with NaN for the rows before it so that all
        // columns stay equally long. After "1 2", the row "3 4 5" starts a third column that ends
        // up as NaN, 5.
        if (row.size() > columns.size())
            columns.resize(row.size(), std::vector<double>(rows, NAN));
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c].push_back(c < row.size() ? row[c] : NAN);
        ++rows;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }
    std::vector<std::vector<double>> columns;
    // A file of comments and blank lines reads without error but gives no columns; it is refused
    // here because columns[0] is used below.
    if (!ReadColumns(o.dataFile, columns) || columns.empty()) {
        std::fprintf(stderr, "vesk_render_chart: cannot read data from %s\n", o.dataFile.c_str());
        return 1;
    }
    // No screen is needed to draw into an image.
    std::vector<char*> qtArgs{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
    // QGuiApplication takes argc by reference, and both it and the argument array must outlive the
    // application object.
    int qtArgc = static_cast<int>(qtArgs.size());
    QGuiApplication app(qtArgc, qtArgs.data());

    QImage image(o.width, o.height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    {
        // The inner scope ends the graph and then the drawing surface before the image is saved.
        CImageDC dc(&image);
        // Inset so that the background fill around the placement stays on the image.
        CGraph graph(&dc, RECT{3, 3, o.width - 4, o.height - 5});
        const int points = static_cast<int>(columns[0].size());
        if (columns.size() == 1) {
            graph.AddSeries(points, nullptr, columns[0].data(), o.style, GV_INDEX, GV_F64, 1, 1);
        } else {
            // Column 0 is the shared x; columns beyond kMaxSeries are left out without a message.
            for (std::size_t c = 1; c < columns.size() && c <= CGraph::kMaxSeries; ++c)
                graph.AddSeries(points, columns[0].data(), columns[c].data(), o.style, GV_F64, GV_F64, 1, 1);
        }
        graph.SetTitles(o.xTitle, o.yTitle);
        if (o.fixed)
            SetFixedRanges(graph, o.range[0], o.range[1], o.range[2], o.range[3]);
        // A chart that could not be laid out is only reported: the picture is still saved and the
        // exit code stays 0.
        if (graph.Draw() == 0)
            std::fprintf(stderr, "vesk_render_chart: the placement is too small or the ranges cannot be "
                                 "laid out; only the background was painted\n");
    }
    if (!image.save(QString::fromLocal8Bit(o.pngFile.c_str()), "PNG")) {
        std::fprintf(stderr, "vesk_render_chart: cannot write %s\n", o.pngFile.c_str());
        return 1;
    }
    return 0;
}
