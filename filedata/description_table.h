// The records of one folder's descript.ion, hashed by name (case ignored),
// each chain holding its newest record first. The table's order — buckets in
// turn, each chain from its head — is the order records are written in.
#pragma once

#include <cstddef>
#include <forward_list>
#include <functional>
#include <string>
#include <vector>

#include "filedata/description_lines.h"
#include "filedata/description_record.h"

// Buckets of the tables the copy, move and delete paths build.
constexpr size_t kTransferBuckets = 5000;

class DescriptionTable {
public:
    // At least one bucket.
    explicit DescriptionTable(size_t buckets = kTransferBuckets);

    DescriptionRecord* Find(const char* name);
    const DescriptionRecord* Find(const char* name) const;
    // Adds at the head of its chain (an existing record of the name stays
    // behind it, unseen by Find).
    DescriptionRecord& Add(DescriptionRecord record);
    // Unlinks the first record of this name; the rest of its chain stays.
    bool Remove(const char* name);
    // Gives the record of oldName the name newName.
    bool Rename(const char* oldName, const char* newName);
    void Clear();

    size_t Count() const { return count_; }
    // Records that would be written: non-empty, and not the description
    // file's own name.
    size_t WritableCount() const;
    void ForEach(const std::function<void(const DescriptionRecord&)>& visit) const;
    void ForEach(const std::function<void(DescriptionRecord&)>& visit);

private:
    std::forward_list<DescriptionRecord>& Bucket(const char* name);
    const std::forward_list<DescriptionRecord>& Bucket(const char* name) const;

    std::vector<std::forward_list<DescriptionRecord>> buckets_;
    size_t count_ = 0;
};

// The file's own name in every folder.
constexpr const char kDescriptionFileName[] = "descript.ion";

// Text conversion applied to descriptions on their way to or from the file
// (the OEM code page); empty for none.
using TextConverter = std::function<std::string(const std::string&)>;

// Reads a file image into table (see DescriptionLineReader); texts pass
// through convert, sections stay raw.
void ParseDescriptions(const char* data, size_t size, size_t restLimit, const TextConverter& convert,
                       DescriptionTable* table);
// Every non-empty record in table order, one line each.
std::string FormatDescriptions(const DescriptionTable& table, const TextConverter& convert);

// A record carried to a copied or moved file: named targetName, its image
// section dropped unless keepImageInfo.
DescriptionRecord TransferredRecord(const DescriptionRecord& source, const char* targetName,
                                    bool keepImageInfo);
// Merges transferred records into the destination folder's table: a record
// of the same name takes the new text and keeps its own sections; others are
// added.
void MergeTransferred(const std::vector<DescriptionRecord>& transferred, DescriptionTable* destination);

// A single file's line replaced (its whole rest, sections included) or, when
// no line names it, appended; the other lines keep their bytes.
void ReplaceLine(std::vector<DescriptionLine>* lines, const char* name, const std::string& rest);
