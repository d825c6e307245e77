// SPDX-License-Identifier: MIT

#include "Sys/blowfish_cfb8.h"

#include <botan/cipher_mode.h>

#include <QtGlobal>

#include <map>
#include <memory>

namespace qz {

struct BlowfishCfb8::Modes {
    std::unique_ptr<Botan::Cipher_Mode> encryption;
    std::unique_ptr<Botan::Cipher_Mode> decryption;
};

namespace {

// Botan keeps small secrets (keys, round keys) in a pool of memory pages
// locked against swapping.  By default it locks 512 KiB page by page at the
// first secret, which costs a program about 2 ms at every start; the few keys
// a program of this office holds fit many times into 64 KiB.  A size set in
// the environment stays as it is.
const bool kLockedPoolSized = [] {
    if (!qEnvironmentVariableIsSet("BOTAN_MLOCK_POOL_SIZE"))
        qputenv("BOTAN_MLOCK_POOL_SIZE", "64");
    return true;
}();

QByteArray blockVector(const QByteArray &iv)
{
    QByteArray block = iv.left(8);
    block.append(8 - block.size(), '\0');
    return block;
}

void run(Botan::Cipher_Mode &mode, const char *iv, char *data, qsizetype size)
{
    mode.start(reinterpret_cast<const std::uint8_t *>(iv), 8);
    if (size > 0)
        mode.process(reinterpret_cast<std::uint8_t *>(data), size);
}

void run(Botan::Cipher_Mode &mode, const QByteArray &iv, QByteArray &data)
{
    const QByteArray block = blockVector(iv);
    run(mode, block.constData(), data.data(), data.size());
}

} // namespace

BlowfishCfb8::BlowfishCfb8(const QByteArray &key) : m_modes(std::make_unique<Modes>())
{
    m_modes->encryption = Botan::Cipher_Mode::create_or_throw("Blowfish/CFB(8)", Botan::ENCRYPTION);
    m_modes->decryption = Botan::Cipher_Mode::create_or_throw("Blowfish/CFB(8)", Botan::DECRYPTION);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(key.constData());
    m_modes->encryption->set_key(bytes, key.size());
    m_modes->decryption->set_key(bytes, key.size());
}

BlowfishCfb8::~BlowfishCfb8() = default;

BlowfishCfb8 &BlowfishCfb8::forKey(const QByteArray &key)
{
    thread_local std::map<QByteArray, std::unique_ptr<BlowfishCfb8>> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::unique_ptr<BlowfishCfb8>(new BlowfishCfb8(key))).first;
    return *it->second;
}

void BlowfishCfb8::encrypt(const QByteArray &iv, QByteArray &data)
{
    run(*m_modes->encryption, iv, data);
}

void BlowfishCfb8::decrypt(const QByteArray &iv, QByteArray &data)
{
    run(*m_modes->decryption, iv, data);
}

void BlowfishCfb8::encrypt(const char *iv, char *data, qsizetype size)
{
    run(*m_modes->encryption, iv, data, size);
}

} // namespace qz
