// The world-map splitter on hostile masters: time must grow with the input, not its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SvgParser.h"

namespace {

void Run(benchmark::State& state, const std::vector<std::string>& lines) {
    SvgParser parser;
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> warnings;
        std::size_t files = 0;
        parser.Split(
            lines, [&](const std::string&, const std::vector<std::string>&) { return ++files, true; }, error,
            warnings);
        benchmark::DoNotOptimize(files);
    }
    state.SetComplexityN(state.range(0));
}

// One title line made of N nested title tags.
void BM_SvgSplitRepeatedTitleTags(benchmark::State& state) {
    std::string title;
    for (long i = 0; i < state.range(0); ++i) title += "<title>";
    Run(state, {"<g id=\"aa\">", title + "Chad</title>", "</g>"});
}
BENCHMARK(BM_SvgSplitRepeatedTitleTags)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

// A title of N dots.
void BM_SvgSplitDotRun(benchmark::State& state) {
    Run(state, {"<g id=\"aa\">",
                "<title>" + std::string(static_cast<std::size_t>(state.range(0)), '.') + "</title>", "</g>"});
}
BENCHMARK(BM_SvgSplitDotRun)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// N elements with the same title and code.
void BM_SvgSplitDuplicateNames(benchmark::State& state) {
    std::vector<std::string> lines;
    for (long i = 0; i < state.range(0); ++i)
        for (const char* l : {"<g id=\"aa\">", "<title>A</title>", "</g>"}) lines.emplace_back(l);
    Run(state, lines);
}
BENCHMARK(BM_SvgSplitDuplicateNames)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

}  // namespace
