/*
 * Keeps a folder's description records in hash chains and converts them from and to file contents.
 * ParseDescriptions feeds lines in through Add, which puts each at the head of its chain, so of
 * two lines with one name the later is what Find returns. Lookups, removals and renames share the
 * same bucket choice and case-blind comparison. FormatDescriptions walks the buckets in order, so
 * the written order follows the hash and not the original file.
 */
#include "filedata/description_table.h"

#include <algorithm>

#include "filedata/description_lines.h"
#include "filedata/name_hash.h"

// A count of 0 is raised to 1, since Bucket divides by the number of buckets.
DescriptionTable::DescriptionTable(size_t buckets) : buckets_(std::max<size_t>(buckets, 1)) {}

std::forward_list<DescriptionRecord>& DescriptionTable::Bucket(const char* name) {
    // Names that compare equal in SameNameIgnoringCase must hash alike, or Find would search the
    // wrong chain.
    return buckets_[NameHash(name) % buckets_.size()];
}

const std::forward_list<DescriptionRecord>& DescriptionTable::Bucket(const char* name) const {
    return buckets_[NameHash(name) % buckets_.size()];
}

DescriptionRecord* DescriptionTable::Find(const char* name) {
    for (DescriptionRecord& record : Bucket(name)) {
        if (SameNameIgnoringCase(record.name.c_str(), name)) return &record;
    }
    return nullptr;
}

const DescriptionRecord* DescriptionTable::Find(const char* name) const {
    for (const DescriptionRecord& record : Bucket(name)) {
        if (SameNameIgnoringCase(record.name.c_str(), name)) return &record;
    }
    return nullptr;
}

DescriptionRecord& DescriptionTable::Add(DescriptionRecord record) {
    // The chain is chosen before the record is moved from, while its name is still intact.
    auto& chain = Bucket(record.name.c_str());
    chain.push_front(std::move(record));
    ++count_;
    return chain.front();
}

bool DescriptionTable::Remove(const char* name) {
    auto& chain = Bucket(name);
    // A singly linked list can only erase the element after a given one, so before trails one step
    // behind it.
    for (auto before = chain.before_begin(), it = chain.begin(); it != chain.end(); before = it++) {
        if (SameNameIgnoringCase(it->name.c_str(), name)) {
            chain.erase_after(before);
            --count_;
            return true;
        }
    }
    return false;
}

bool DescriptionTable::Rename(const char* oldName, const char* newName) {
    const DescriptionRecord* record = Find(oldName);
    if (!record) return false;
    // Copied before Remove destroys the original, then added anew because the new name may belong
    // to another bucket. newName must not point into the removed record, as it is read after the
    // removal.
    DescriptionRecord renamed = *record;
    Remove(oldName);
    renamed.name = newName;
    Add(std::move(renamed));
    return true;
}

void DescriptionTable::Clear() {
    for (auto& chain : buckets_) chain.clear();
    count_ = 0;
}

size_t DescriptionTable::WritableCount() const {
    size_t n = 0;
    ForEach([&n](const DescriptionRecord& record) {
        // The description file's own entry alone is no reason to keep the file, so it is not
        // counted.
        if (!record.IsEmpty() && !SameNameIgnoringCase(record.name.c_str(), kDescriptionFileName)) ++n;
    });
    return n;
}

void DescriptionTable::ForEach(const std::function<void(const DescriptionRecord&)>& visit) const {
    for (const auto& chain : buckets_) {
        for (const DescriptionRecord& record : chain) visit(record);
    }
}

// The visitor may edit text and sections but should leave the name alone: the record is not moved
// to another bucket, so Find could miss it.
void DescriptionTable::ForEach(const std::function<void(DescriptionRecord&)>& visit) {
    for (auto& chain : buckets_) {
        for (DescriptionRecord& record : chain) visit(record);
    }
}

void ParseDescriptions(const char* data, size_t size, size_t restLimit, const TextConverter& convert,
                       DescriptionTable* table) {
    DescriptionLineReader reader(data, size, restLimit);
    DescriptionLine line;
    while (reader.Next(&line)) {
        DescriptionRecord record;
        record.name = std::move(line.name);
        SplitRest(line.rest, &record.text, &record.sections);
        // An empty function object means no conversion; sections are already split off and stay as
        // raw bytes.
        if (convert) record.text = convert(record.text);
        table->Add(std::move(record));
    }
}

std::string FormatDescriptions(const DescriptionTable& table, const TextConverter& convert) {
    std::string out;
    table.ForEach([&](const DescriptionRecord& record) {
        // Only blank records are dropped here; an entry for the description file itself is written
        // if it has content.
        if (record.IsEmpty()) return;
        AppendLine(&out, record.name, (convert ? convert(record.text) : record.text) + record.sections);
    });
    return out;
}

DescriptionRecord TransferredRecord(const DescriptionRecord& source, const char* targetName, bool keepImageInfo) {
    DescriptionRecord copy = source;
    // The image section's check byte depends on the file's size and time, so the caller decides
    // whether it still fits the target.
    if (!keepImageInfo) SetSection(&copy.sections, kImageInfoKey, nullptr);
    copy.name = targetName;
    return copy;
}

void MergeTransferred(const std::vector<DescriptionRecord>& transferred, DescriptionTable* destination) {
    for (const DescriptionRecord& record : transferred) {
        if (DescriptionRecord* existing = destination->Find(record.name.c_str())) {
            // Only the text is taken over, even when it is empty. If transferred holds a name
            // twice, the second finds the first one's record and its text wins.
            existing->text = record.text;
        } else {
            destination->Add(record);
        }
    }
}

void ReplaceLine(std::vector<DescriptionLine>* lines, const char* name, const std::string& rest) {
    for (DescriptionLine& line : *lines) {
        if (SameNameIgnoringCase(line.name.c_str(), name)) {
            // Only the first line with the name changes, the same one ReadOne would return. An
            // empty rest is stored too; the line is not removed.
            line.rest = rest;
            return;
        }
    }
    lines->push_back(DescriptionLine{name, rest});
}
