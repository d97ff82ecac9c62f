/*
 * Turns a description file's bytes into name and rest pairs, and such pairs back into lines.
 * DescriptionLineReader moves through the buffer one line per pass, SplitRest parts the text from
 * its sections, and AppendLine produces the form that Next reads.
 */
#include "filedata/description_lines.h"

#include <algorithm>
#include <cstring>

#include "filedata/description_record.h"

DescriptionLineReader::DescriptionLineReader(const char* data, size_t size, size_t restLimit)
    : data_(data), size_(size), restLimit_(restLimit) {}

bool DescriptionLineReader::Next(DescriptionLine* line) {
    while (at_ < size_) {
        const char* begin = data_ + at_;
        const void* feed = std::memchr(begin, '\n', size_ - at_);
        size_t length = feed ? static_cast<size_t>(static_cast<const char*>(feed) - begin) : size_ - at_;
        // Advanced before the line is parsed, so a skipped nameless line cannot be read again, and
        // a last line without a feed still ends the loop.
        at_ += feed ? length + 1 : length;
        if (feed && length > 0 && begin[length - 1] == '\r') --length;
        if (const void* nul = std::memchr(begin, '\0', length)) {
            length = static_cast<size_t>(static_cast<const char*>(nul) - begin);
        }

        size_t i = 0;
        line->name.clear();
        if (length > 0 && begin[0] == '"') {
            const void* quote = std::memchr(begin + 1, '"', length - 1);
            // Offsets count from the opening quote: for "a b" in quotes the closing one is at 4,
            // so the name has end - 1 = 3 characters and parsing resumes at 5. A name over the
            // limit is cut, yet parsing still resumes after its quote.
            const size_t end = quote ? static_cast<size_t>(static_cast<const char*>(quote) - begin) : length;
            line->name.assign(begin + 1, std::min(end - 1, kQuotedNameLimit));
            i = quote ? end + 1 : length;
        } else {
            while (i < length && begin[i] != ' ') ++i;
            line->name.assign(begin, i);
        }
        while (i < length && begin[i] == ' ') ++i;
        line->rest.assign(begin + i, std::min(length - i, restLimit_));
        if (!line->name.empty()) return true;
    }
    return false;
}

void SplitRest(const std::string& rest, std::string* text, std::string* sections) {
    const size_t mark = rest.find(kSectionMark);
    if (mark == std::string::npos) {
        *text = rest;
        sections->clear();
    } else {
        text->assign(rest, 0, mark);
        // The mark stays at the front of sections, so text plus sections gives the rest back
        // unchanged.
        sections->assign(rest, mark, std::string::npos);
    }
}

void AppendLine(std::string* out, const std::string& name, const std::string& rest) {
    const bool quoted = name.find(' ') != std::string::npos;
    if (quoted) out->push_back('"');
    out->append(name);
    if (quoted) out->push_back('"');
    out->push_back(' ');
    out->append(rest);
    out->append("\r\n");
}
