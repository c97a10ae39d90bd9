/*
 * Splits a byte stream into white-space-separated words while tracking line and column, and parses
 * each word as a float sample; NextSample relies on the m_cut flag and start position that its own
 * Next call has just set.
 */
#include "app/word_reader.h"

#include <cmath>

#include "app/arguments.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool WordReader::Next(std::string& word) {
    word.clear();
    m_cut = false;
    int c = 0;
    while ((c = getc_unlocked(m_in)) != EOF) {
        // A newline resets the column to 0, so the next byte is counted as column 1.
        if (c == '\n') {
            ++m_line;
            m_column = 0;
            continue;
        }
        ++m_column;
        if (!IsSpace(c)) break;
    }
    if (c == EOF) return false;
    m_wordLine = m_line;
    m_wordColumn = m_column;
    do {
        // Bytes past the limit are still consumed, so an over-long word is never split into two
        // words.
        if (word.size() < kMaxWordBytes) {
            word.push_back(static_cast<char>(c));
        } else {
            m_cut = true;
        }
        c = getc_unlocked(m_in);
        if (c != EOF) ++m_column;
    } while (c != EOF && !IsSpace(c));
    // Counts the newline that ended the word here, because the next call's skip loop never sees
    // it.
    if (c == '\n') {
        ++m_line;
        m_column = 0;
    }
    return true;
}

std::string WordReader::Where() const {
    return "line " + text::FormatInt(m_wordLine) + ", column " + text::FormatInt(m_wordColumn);
}

std::optional<float> WordReader::NextSample(std::string& error) {
    std::string word;
    if (!Next(word)) {
        if (Failed()) error = "cannot read the input";
        return std::nullopt;
    }
    ++m_samples;
    NumberProblem problem = NumberProblem::kNotANumber;
    // A cut word is not parsed and is reported as not a number, because problem keeps its initial
    // value.
    const auto value = m_cut ? std::nullopt : ReadDouble(word, problem);
    const std::string shown = Shown(m_cut ? word + "..." : word);
    if (!value) {
        error = Where() + ": " + shown +
                (problem == NumberProblem::kOutOfRange ? " is out of range" : " is not a number");
        return std::nullopt;
    }
    const auto sample = static_cast<float>(*value);
    if (!std::isfinite(sample)) {
        error = "sample " + text::FormatInt(m_samples) + " is not finite (" + Where() + ": " + shown + ")";
        return std::nullopt;
    }
    return sample;
}

}  // namespace filters::app
