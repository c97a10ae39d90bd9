// The words of a text stream of samples: separated by any white space, each with the line and
// column where it starts, so a bad word can be pointed at.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace filters::app {

class WordReader {
public:
    explicit WordReader(std::FILE* in) : m_in(in) {}

    // The next word, separated by spaces, tabs, CR, LF, VT or FF. False at the end of the input
    // and on a read error (Failed then tells). A word longer than kMaxWordBytes keeps its first
    // bytes and counts as cut; no number is that long.
    bool Next(std::string& word);
    bool Failed() const { return std::ferror(m_in) != 0; }
    bool Cut() const { return m_cut; }
    // "line L, column C" of the last word; both from 1, the column counting bytes.
    std::string Where() const;

    // The next word as a sample: a number that is finite as a float. nullopt at the end of the
    // input (error empty) or, with error set to a one-line message, on a read error or a bad
    // word. Samples count from 1 across the whole input.
    std::optional<float> NextSample(std::string& error);
    long long SampleCount() const { return m_samples; }

    static constexpr std::size_t kMaxWordBytes = 256;

private:
    std::FILE* m_in;
    long long m_line = 1;
    long long m_column = 0;  // of the last byte read
    long long m_wordLine = 0;
    long long m_wordColumn = 0;
    bool m_cut = false;
    long long m_samples = 0;
};

}  // namespace filters::app
