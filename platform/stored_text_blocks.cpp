// SPDX-License-Identifier: MIT

#include "platform/stored_text_blocks.h"

#include "platform/stored_utf8.h"

namespace qz {
namespace {

// 4 KB of characters a block; texts longer than a quarter of it get their own.
constexpr qsizetype kBlockChars = 2040;
constexpr qsizetype kLongestShared = kBlockChars / 4;

} // namespace

QString StoredTextBlocks::decode(const char *text, qsizetype size)
{
    // Empty texts, long ones and anything but plain ASCII (a byte-order mark
    // among them) take the general decoder; ASCII widens character by character.
    if (size <= 0 || size > kLongestShared || !isPlainAscii(text, size))
        return storedUtf8(text, size);
    if (!m_block.d_ptr() || m_used + size + 1 > kBlockChars) {
        auto [header, data] = QTypedArrayData<char16_t>::allocate(kBlockChars);
        if (!header)
            return storedUtf8(text, size);
        m_block = QString::DataPointer(header, data, 0);
        m_used = 0;
    }
    char16_t *const begin = m_block.data() + m_used;
    for (qsizetype i = 0; i < size; ++i)
        begin[i] = char16_t(static_cast<unsigned char>(text[i]));
    begin[size] = u'\0';
    m_used += size + 1;
    // The text's own reference to the block; the block is freed with the last one.
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), begin, size));
}

} // namespace qz
