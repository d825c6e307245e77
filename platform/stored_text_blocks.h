#pragma once
// SPDX-License-Identifier: MIT
// Many short texts of one result, decoded as stored (storedUtf8) into shared
// blocks instead of one allocation each.  Each text is a QString of its own
// that points into a block and holds a reference to it, so it lives and
// behaves like any other QString (copies share it, a change detaches it, it is
// terminated by a 0 as Qt keeps its own); a block is freed when the last text
// in it goes.  Reading a large result then costs no allocation per text, and
// closing it no free per text.  A block is small (a few KB), so that a text kept
// long after its result does not keep much more alive than itself.

#include <QString>

namespace qz {

class StoredTextBlocks {
public:
    StoredTextBlocks() = default;
    StoredTextBlocks(const StoredTextBlocks &) = delete;
    StoredTextBlocks &operator=(const StoredTextBlocks &) = delete;

    // The same text as storedUtf8(text, size).
    QString decode(const char *text, qsizetype size);

private:
    QString::DataPointer m_block;   // the block being filled (one reference held here)
    qsizetype m_used = 0;           // its characters given out so far, terminators included
};

} // namespace qz
