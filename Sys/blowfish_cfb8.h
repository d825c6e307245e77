#pragma once
// SPDX-License-Identifier: MIT
// Blowfish in CFB mode with 8-bit feedback, on Botan.  Blowfish's key setup
// is expensive (521 block encryptions), so each key is scheduled once per
// thread and the keyed cipher is reused with a fresh vector for every text.

#include <QByteArray>
#include <memory>

namespace qz {

class BlowfishCfb8
{
public:
    // The keyed cipher for key (1..56 bytes), scheduled on first use.
    static BlowfishCfb8 &forKey(const QByteArray &key);

    // In place; the vector is 8 bytes (shorter ones are padded with 0).
    void encrypt(const QByteArray &iv, QByteArray &data);
    void decrypt(const QByteArray &iv, QByteArray &data);
    // In place on size bytes at data; iv points to the 8 bytes of the vector.
    void encrypt(const char *iv, char *data, qsizetype size);

    ~BlowfishCfb8();
    BlowfishCfb8(const BlowfishCfb8 &) = delete;
    BlowfishCfb8 &operator=(const BlowfishCfb8 &) = delete;

private:
    explicit BlowfishCfb8(const QByteArray &key);
    struct Modes;
    std::unique_ptr<Modes> m_modes;
};

} // namespace qz
