#pragma once
#include <string>

// "$" and a store price as a float prints by default: the shortest text that
// reads back as the same float ("$2.99", "$4").
std::string PriceText(float price);
