// Brightness correction tables for 8-bit channels and 5-bit (5-5-5) fields.
//
// No table is shared between decodes: each decoder builds its own from the
// gamma its load asks for when the decode begins (again only when a later
// page asks for another value), so decoders on different threads never
// touch one table. Building one costs a few microseconds.
#pragma once

#include <cstddef>
#include <cstdint>

class GammaTable {
public:
    GammaTable() { Set(1.0); }
    explicit GammaTable(double gamma) { Set(gamma); }

    // A gamma of 0 (or a negative or non-finite one) counts as 1.0; the
    // tables are rebuilt only when the value changes.
    void Set(double gamma);
    double Gamma() const { return gamma_; }

    // Blue, green, red triples through the 8-bit table (src may equal dst).
    void Apply24(const uint8_t* src, uint8_t* dst, size_t pixels) const;
    // 5-5-5 pixels, each field through the 5-bit table (src may equal dst).
    void Apply16(const uint16_t* src, uint16_t* dst, size_t pixels) const;

    uint8_t Map8(uint8_t v) const { return table8_[v]; }
    uint16_t Map5(unsigned v) const { return table5_[v & 31]; }
    const uint8_t* Table8() const { return table8_; }

private:
    double gamma_ = -1.0;
    uint8_t table8_[256] = {};
    uint16_t table5_[32] = {};
};
