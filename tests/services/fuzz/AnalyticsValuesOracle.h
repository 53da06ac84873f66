#pragma once
#include <string>
#include <string_view>

// What must hold for any event handed to the analytics record (the first
// line is the event's name, the rest its values text): the record is one
// line of JSON that reads back with the name and the values (as JSON when
// they read as JSON, else as the text). Returns what failed, or "".
std::string CheckAnalyticsValues(std::string_view input);
