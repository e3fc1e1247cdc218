#pragma once

#include <string>

namespace ulvar::demogen {

// Simulates a short race of a sailing yacht (a beat with tacks, a reach, a run
// with gybes and a final beat, in shifting and gusting wind over a tidal
// current and a varying sea bed, with traffic around it) and returns the NMEA
// 0183 stream its instruments, GPS, plotter and AIS receiver would send, about
// 11 lines per simulated second. The same output on every run: the random
// numbers come from a fixed seed.
std::string generateDemoLog();

// The NMEA checksum of the text between the start character and the "*".
unsigned char nmeaChecksum(const std::string& body);

// Six-bit armour of an AIS payload given as a string of '0'/'1' bits (padded
// with zero bits to a whole number of characters).
std::string aisArmour(const std::string& bits);

}  // namespace ulvar::demogen
