#pragma once

// The `errno` values of the server's replies (0 is success). Each refusal
// also carries an `errmsg` saying what was wrong.
enum class ProtocolErrno : int {
    Ok = 0,
    MalformedBody = 1,      // not JSON, not an object, a field of the wrong type or out of range
    BodyTooLarge = 2,       // over the body size limit
    UnknownPath = 3,
    BadChecksum = 4,        // missing, not 40 lower-case hex digits, or not the body's
    BadSession = 5,         // unknown or expired token
    BadLogin = 6,           // the login checksum does not match
    NotOwner = 7,           // another author's level
    NoSuchLevel = 8,
    BadContent = 9,         // the level content does not read or is too long
    BadStars = 10,          // more stars than the game can award, or fewer than none
    AlreadyCounted = 11,    // this address counted this level today
    NotServed = 12,         // the profile paths
    OperatorOnly = 13,      // moderation away from the operator listener
    TooManyRequests = 14,
    DuplicateContent = 15,  // the author has another level with this content
    NotOnBoard = 16,        // the player has reported no stars yet
    NotOffered = 17,        // a list or board type not served here, or a country's board without the country
    ServerError = 100,      // the database failed; nothing was changed
};
