/*
 * Converts byte order and fills buffers with system randomness, in pieces because getentropy()
 * refuses more than 256 bytes a call.
 */
#include "pal/core/Basics.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>

std::uint32_t kdHtonl(std::uint32_t value)
{
    return htonl(value);
}

std::uint32_t kdNtohl(std::uint32_t value)
{
    return ntohl(value);
}

int kdCryptoRandom(std::uint8_t* buffer, std::size_t length)
{
    constexpr std::size_t MAX_BYTES_PER_CALL = 256;
    // 600 bytes take calls of 256, 256 and 88; a length of zero makes none.
    for (std::size_t done = 0; done < length; done += MAX_BYTES_PER_CALL) {
        if (getentropy(buffer + done, std::min(length - done, MAX_BYTES_PER_CALL)) != 0) {
            kdSetError(KD_EIO);
            return -1;
        }
    }
    return 0;
}
