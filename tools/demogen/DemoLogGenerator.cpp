/*
 * Builds a repeatable text log of a simulated sailing race in two passes. First a boat model is
 * stepped once per second through a shifting wind and each second's state is stored; then a writer
 * walks the stored states and turns them into NMEA and AIS sentences appended to one string. The
 * second pass needs the finished track, because the passing ship is aimed at a later position of
 * the boat and two other yachts replay earlier ones. One random generator is passed by reference
 * through both passes, so adding, dropping or reordering a draw changes the numbers that follow
 * it.
 */
#include "DemoLogGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace ulvar::demogen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// Race area in Kiel Bay; positions are kept in nautical miles east and north
// of the start.
constexpr double LAT0 = 54.45;
constexpr double LON0 = 10.25;
constexpr double VARIATION = 3.6;  // degrees East
// Metres from the surface down to the transducer. steer() subtracts it from the sea depth and DPT
// sends it beside the reading, so the two add up to the depth from the surface.
constexpr double TRANSDUCER_OFFSET = 0.5;
// 2024-06-15 10:00:00 UTC, seconds of the day and the date parts.
constexpr int START_SECOND_OF_DAY = 10 * 3600;
constexpr int DAY = 15, MONTH = 6, YEAR = 2024;
// Ends the simulation if the boat has not finished by then. Counted from 10:00:00 the last
// possible second is 10:54:59, so the fixed date never has to roll over.
constexpr int MAX_SECONDS = 3300;

// fmod keeps the sign of its argument, so -10 stays -10 and needs the added turn to become 350.
double wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}
// Signed angle from just above -180 up to and including 180: 350 gives -10, while 180 stays 180.
// Differences of two bearings go through here so that they take the short way round and their sign
// tells the side.
double wrap180(double a) {
    a = wrap360(a);
    return a > 180.0 ? a - 360.0 : a;
}

struct Vec {
    double x = 0, y = 0;  // east, north
};
// The angle is the direction the vector points to, clockwise from north, hence sine for east and
// cosine for north. A wind direction names where the wind comes from, so callers add 180 to it
// first.
Vec polarVec(double speed, double towardsDeg) {
    return {speed * std::sin(towardsDeg * DEG), speed * std::cos(towardsDeg * DEG)};
}
// The arguments of atan2 are swapped against the mathematical habit so that 0 is north and angles
// grow clockwise: {1, 0} gives 90.
double bearingOf(const Vec& v) {
    return wrap360(std::atan2(v.x, v.y) / DEG);
}
double length(const Vec& v) {
    return std::hypot(v.x, v.y);
}

// Deterministic random numbers: the Mersenne Twister's output is fixed by the
// standard, the distributions on top of it are our own.
class Random {
  public:
    explicit Random(std::uint32_t seed) : gen_(seed) {}
    // The added half keeps the result strictly between 0 and 1, so the logarithm in gauss() never
    // sees zero.
    double uniform() { return (static_cast<double>(gen_()) + 0.5) / 4294967296.0; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Box-Muller transform. Each call uses up exactly two numbers of the generator; they are drawn
    // in separate declarators, which fixes their order.
    double gauss(double sigma) {
        const double u1 = uniform(), u2 = uniform();
        return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * PI * u2);
    }

  private:
    std::mt19937 gen_;
};

// ---- the boat -------------------------------------------------------------

struct Mark {
    const char* id;
    Vec pos;
};

// The boat at one second. steer() fills in the wind, motion and depth for the current position,
// move() advances only the position and the log, and sail() stores a copy between the two.
struct State {
    int t = 0;
    Vec pos;
    double heading = 0;  // true
    double stw = 0;
    double turnRate = 0;  // degrees per second, positive to starboard
    double rudder = 0;    // degrees, positive to starboard
    double twd = 0, tws = 0;
    double gwd = 0, gws = 0;           // the wind over the ground (the current adds to it)
    double twa = 0, awa = 0, aws = 0;  // relative to the bow, 0..360
    double sog = 0, cog = 0;
    double depth = 0;  // below the transducer, metres
    double log = 0;    // trip distance through the water
    int leg = 0;       // index of the mark sailed to
    bool finished = false;
};

// Boat speed for a true wind angle (0..180) and speed: a simple polar of a
// 35-foot cruiser-racer.
double polarSpeed(double twa, double tws) {
    // Levels off towards 8.2 knots as the wind rises: 7 knots of wind gives 63 % of it, about 5.2.
    const double hull = 8.2 * (1.0 - std::exp(-tws / 7.0));
    // Fraction of the full speed by wind angle. The pieces meet at their borders (0.15 at 25, 0.88
    // at 45, 1.0 at 110), so the speed has no jumps. At 42 degrees the shape is 0.77; in 11.5
    // knots of wind, with hull at 6.6, that makes 5.1 knots.
    double shape;
    if (twa < 25)
        shape = 0.15 * twa / 25.0;
    else if (twa < 45)
        shape = 0.15 + (twa - 25) / 20.0 * 0.73;
    else if (twa < 110)
        shape = 0.88 + (twa - 45) / 65.0 * 0.12;
    else
        shape = 1.0 - (twa - 110) / 70.0 * 0.18;
    return hull * shape;
}

// Rolling sea bed that deepens by 2 m per mile north, with a bump that takes 10 m off the depth at
// the shoal's centre. At 0.39 miles from it the bump is down to about 3.7 m.
double seaDepth(const Vec& p, const Vec& shoal) {
    const double d2 = (p.x - shoal.x) * (p.x - shoal.x) + (p.y - shoal.y) * (p.y - shoal.y);
    return 15.0 + 6.0 * std::sin(1.3 * p.x + 0.4) * std::cos(0.9 * p.y) + 2.0 * p.y -
           10.0 * std::exp(-d2 / 0.15);
}

// The noise and the gust schedule carry over from one step to the next, so step() has to be called
// with t moving forward; a single second can't be computed on its own.
class Wind {
  public:
    explicit Wind(Random& rnd) : rnd_(rnd) { nextGust_ = static_cast<int>(rnd_.uniform(30, 90)); }

    void step(int t) {
        // Each noise keeps most of its last value and adds a little, so the wind wanders rather
        // than jumps. The spread settles at about 1.4 degrees and 0.5 knots.
        dirNoise_ = 0.9 * dirNoise_ + rnd_.gauss(0.6);
        speedNoise_ = 0.85 * speedNoise_ + rnd_.gauss(0.25);
        if (t >= nextGust_) {
            gustStart_ = t;
            gustLength_ = static_cast<int>(rnd_.uniform(15, 45));
            gustStrength_ = rnd_.uniform(2.0, 5.5);
            gustVeer_ = rnd_.uniform(-6, 6);
            // Counted from the end of this gust, which leaves at least 40 seconds of pause and
            // keeps gusts from overlapping.
            nextGust_ = t + gustLength_ + static_cast<int>(rnd_.uniform(40, 140));
        }
        double gust = 0;
        // Half a sine wave: nothing at the start of the gust, full strength halfway through,
        // fading out again. The shift in direction below follows the same curve.
        if (t >= gustStart_ && t < gustStart_ + gustLength_)
            gust = std::sin(PI * (t - gustStart_) / gustLength_);
        // An oscillating shift, a slower one and a persistent veer over the race.
        direction = 240.0 + 7.0 * std::sin(2 * PI * t / 420.0) +
                    3.0 * std::sin(2 * PI * t / 133.0 + 1.0) + 0.0028 * t + dirNoise_ +
                    gustVeer_ * gust;
        speed = std::max(3.0, 11.5 + 1.5 * std::sin(2 * PI * t / 900.0 + 0.5) + speedNoise_ +
                                  gustStrength_ * gust);
    }

    double direction = 240, speed = 12;

  private:
    Random& rnd_;
    double dirNoise_ = 0, speedNoise_ = 0;
    // The start far in the past means no gust is active until the first one is due; the length of
    // 1 keeps the divisor in step() away from zero.
    int nextGust_ = 0, gustStart_ = -1000, gustLength_ = 1;
    double gustStrength_ = 0, gustVeer_ = 0;
};

// The angles to the wind sailed on a beat and on a run. steer() also derives its limits from them:
// a mark within 44 degrees of the wind is beaten to, one beyond 148 degrees is run to.
constexpr double UP_TWA = 42.0;
constexpr double DOWN_TWA = 150.0;
const Vec CURRENT = polarVec(0.45, 30.0);  // flood setting north-east

class Boat {
  public:
    Boat(Random& rnd, std::vector<Mark> marks) : rnd_(rnd), marks_(std::move(marks)) {}

    // Returns one state per second without gaps, so the index in the track equals the second.
    // Writer depends on this when it looks up positions by time, and on the track having at least
    // one entry.
    std::vector<State> sail() {
        Wind wind(rnd_);
        State s;
        // The starting heading needs a wind direction before the loop begins. The loop then steps
        // second 0 again, so that second draws its noise twice.
        wind.step(0);
        s.heading = wrap360(wind.direction - UP_TWA);  // starboard tack off the line
        s.stw = 5.5;
        std::vector<State> track;
        int finishedAt = -1;
        for (int t = 0; t < MAX_SECONDS; ++t) {
            wind.step(t);
            s.t = t;
            steer(s, wind);
            // Stored before move(), so that position, wind, speeds and depth in one entry all
            // belong to the same second.
            track.push_back(s);
            if (s.finished && finishedAt < 0) finishedAt = t;
            // Keeps 40 more seconds of track after the finish, in which the boat sails on slowly.
            if (finishedAt >= 0 && t - finishedAt >= 40) break;
            move(s);
        }
        return track;
    }

    const std::vector<Mark>& marks() const { return marks_; }

  private:
    // Picks the heading for the leg: close-hauled or deep downwind in tacks
    // and gybes when the mark is upwind or dead downwind, straight at it
    // otherwise; then turns the boat towards it and settles the speed.
    void steer(State& s, const Wind& wind) {
        s.twd = wind.direction;
        s.tws = wind.speed;
        double target = s.heading;
        if (!s.finished) {
            const Mark& mark = marks_[s.leg];
            const Vec toMark{mark.pos.x - s.pos.x, mark.pos.y - s.pos.y};
            // The mark counts as rounded within 0.025 miles, about 46 m. At 6 knots the boat
            // covers under 0.002 miles a second, so it cannot step over the circle.
            if (length(toMark) < 0.025) {
                if (s.leg + 1 < static_cast<int>(marks_.size()))
                    ++s.leg;
                else
                    s.finished = true;
                sinceTack_ = 0;
            }
            // Looked up again because the leg may just have advanced. At the last mark the index
            // stays put, and the finished branch takes over from the next second.
            const Mark& m = marks_[s.leg];
            const Vec to{m.pos.x - s.pos.x, m.pos.y - s.pos.y};
            const double a = wrap180(bearingOf(to) - wind.direction);  // mark off the wind
            const double sideNow = wrap180(s.heading - wind.direction) >= 0 ? 1.0 : -1.0;
            // 1 means the bow points to the right of the wind direction, -1 to the left. After a
            // reach tack_ is 0, and the side the boat is already on is kept.
            double side = tack_ != 0 ? tack_ : sideNow;
            ++sinceTack_;
            if (std::fabs(a) < UP_TWA + 2) {
                // Beat: tack at the layline, or after a while on the unfavoured side.
                if (side * a < -UP_TWA + 1 || (sinceTack_ > 230 && side * a < -8)) {
                    // side * a is the mark's angle off the wind, positive on the side being
                    // sailed. Below -41 the other tack can reach it: with side -1 and the mark
                    // 41.5 degrees to the right, -41.5 is below -41, so side becomes 1 and the
                    // target wind + 42. The 8-degree condition keeps the timer from forcing a tack
                    // while the mark is nearly dead upwind.
                    side = -side;
                    sinceTack_ = 0;
                }
                tack_ = side;
                target = wind.direction + side * UP_TWA;
            } else if (std::fabs(a) > 180 - (180 - DOWN_TWA) - 2) {
                // Run: gybe at the layline, or after a while on one gybe.
                const double off = 180 - DOWN_TWA;
                const double fromDown = wrap180(a - 180);  // mark off dead downwind
                // The same test mirrored around dead downwind. With side 1 and the mark at -150.5
                // degrees, fromDown is 29.5 and -29.5 is below -29, so the boat gybes to wind -
                // 150, which points almost at the mark.
                if (-side * fromDown < -off + 1 || (sinceTack_ > 200 && -side * fromDown < -6)) {
                    side = -side;
                    sinceTack_ = 0;
                }
                tack_ = side;
                target = wind.direction + side * DOWN_TWA;
            } else {
                // Forgets the tack, so the next beat or run starts on whatever side the boat is
                // then sailing.
                tack_ = 0;
                target = bearingOf(to);
            }
        } else {
            // After the finish the boat holds 70 degrees to the wind on its present side and aims
            // at no mark.
            target = wind.direction + (wrap180(s.heading - wind.direction) >= 0 ? 70 : -70);
        }
        target = wrap360(target + rnd_.gauss(1.2));  // the helmsman
        // The short way round: from 350 to 10 is 20 degrees to starboard. This also takes a tack
        // through the wind and a gybe through dead downwind.
        const double err = wrap180(target - s.heading);
        const double rate = std::clamp(err * 0.35, -6.0, 6.0);
        // Smoothing makes the turn build up and die away over several seconds. Both inputs stay
        // within 6 degrees per second, so the result does too.
        s.turnRate = 0.6 * s.turnRate + 0.4 * rate;
        s.rudder = std::clamp(s.turnRate * 4.5 + rnd_.gauss(0.8), -35.0, 35.0);
        s.heading = wrap360(s.heading + s.turnRate);

        s.twa = wrap360(wind.direction - s.heading);
        const double twa180 = std::fabs(wrap180(s.twa));
        double want = s.finished ? 3.0 : polarSpeed(twa180, wind.speed);
        // A turn at the full 6 degrees per second costs 30 % of the target speed.
        want *= 1.0 - std::min(0.35, std::fabs(s.turnRate) * 0.05);  // turning costs speed
        // Closes 12 % of the gap each second, so the boat takes some eight seconds to make up most
        // of a change.
        s.stw = std::max(0.0, s.stw + (want - s.stw) * 0.12);

        const Vec water = polarVec(s.stw, s.heading);
        const Vec windVel = polarVec(wind.speed, wind.direction + 180.0);
        // Wind minus the boat's motion through the water is what the masthead feels. Heading north
        // at 5 knots in 12 knots from the east gives {-12, -5}: 13 knots from 67.4 degrees off the
        // bow instead of 90.
        const Vec apparent{windVel.x - water.x, windVel.y - water.y};
        s.aws = length(apparent);
        s.awa = wrap360(bearingOf(apparent) + 180.0 - s.heading);
        // The wind model is relative to the water, so adding the current gives the wind over the
        // ground.
        const Vec air{windVel.x + CURRENT.x, windVel.y + CURRENT.y};
        s.gws = length(air);
        s.gwd = wrap360(bearingOf(air) + 180.0);
        const Vec ground{water.x + CURRENT.x, water.y + CURRENT.y};
        s.sog = length(ground);
        s.cog = bearingOf(ground);
        // The shoal lies at the third mark, so the mark list needs at least three entries. The
        // floor of 2.5 m holds even over the bump.
        s.depth =
            std::max(2.5, seaDepth(s.pos, marks_[2].pos) - TRANSDUCER_OFFSET + rnd_.gauss(0.05));
    }

    // Advances by one second: knots divided by 3600 are miles per second. Position follows the
    // speed over the ground, the log the speed through the water, so the current separates the
    // two. Needs sog and cog as steer() has just set them.
    void move(State& s) {
        const Vec ground = polarVec(s.sog, s.cog);
        s.pos.x += ground.x / 3600.0;
        s.pos.y += ground.y / 3600.0;
        s.log += s.stw / 3600.0;
    }

    Random& rnd_;
    std::vector<Mark> marks_;
    double tack_ = 0;
    int sinceTack_ = 0;
};

// ---- text helpers ---------------------------------------------------------

std::string fmt(const char* format, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Fills two fields, value and hemisphere. Minutes are zero-padded to two digits before the point,
// as the format has no separator after the degrees: 54.45 becomes "5427.0000,N".
std::string latText(double nmNorth) {
    const double lat = LAT0 + nmNorth / 60.0;
    const double a = std::fabs(lat);
    const int d = static_cast<int>(a);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%07.4f,%c", d, (a - d) * 60.0, lat >= 0 ? 'N' : 'S');
    return buf;
}

std::string lonText(double nmEast) {
    // A degree of longitude shrinks with the cosine of the latitude. The start's latitude is used
    // for the whole area, here and in lonDeg(), so GPS and AIS positions agree.
    const double lon = LON0 + nmEast / (60.0 * std::cos(LAT0 * DEG));
    const double a = std::fabs(lon);
    const int d = static_cast<int>(a);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d%07.4f,%c", d, (a - d) * 60.0, lon >= 0 ? 'E' : 'W');
    return buf;
}

double latDeg(const Vec& p) {
    return LAT0 + p.y / 60.0;
}
double lonDeg(const Vec& p) {
    return LON0 + p.x / (60.0 * std::cos(LAT0 * DEG));
}

std::string timeText(int t) {
    const int s = START_SECOND_OF_DAY + t;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d.00", s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

// The checksum covers the body alone, so the start character is passed separately and callers
// leave out the "*".
std::string sentence(char start, const std::string& body) {
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", nmeaChecksum(body));
    return start + body + tail;
}

// ---- AIS --------------------------------------------------------------------

class Bits {
  public:
    // Most significant bit first. Negative numbers come out in two's complement, and bits above
    // the width are dropped without notice.
    void put(std::int64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits_ += ((value >> i) & 1) ? '1' : '0';
    }
    // Six-bit characters: 'A' (65) becomes 1, digits and the space keep their codes. Short text is
    // filled up with '@', which is 0, and long text is cut. Lower-case letters have no code here,
    // so names must be in capitals.
    void text(const std::string& s, int chars) {
        for (int i = 0; i < chars; ++i) {
            int c = i < static_cast<int>(s.size()) ? static_cast<unsigned char>(s[i]) : '@';
            put(c >= 64 ? c - 64 : c, 6);
        }
    }
    const std::string& str() const { return bits_; }

  private:
    std::string bits_;
};

struct AisShip {
    int mmsi;
    const char* name;
    const char* callsign;
    int imo;
    int shipType;
    int bow, stern, port, starboard;
    double draught;
    const char* destination;
};

struct AisMessage {
    std::vector<std::string> lines;
};

// The closing 0 declares no fill bits, which holds only if the message length is a multiple of
// six. Both position reports have 168 bits, or 28 characters.
AisMessage singleFragment(const std::string& bits) {
    return {{sentence('!', "AIVDM,1,1,,A," + aisArmour(bits) + ",0")}};
}

AisMessage classAPosition(int type, const AisShip& ship, const Vec& pos, double sog, double cog,
                          double heading, int rot, int second) {
    Bits b;
    b.put(type, 6);
    b.put(0, 2);
    b.put(ship.mmsi, 30);
    b.put(0, 4);  // under way using engine
    b.put(rot & 0xff, 8);
    b.put(std::lround(sog * 10), 10);
    b.put(1, 1);
    // Ten-thousandths of a minute: 10.25 degrees becomes 6150000. The mask keeps the 28 bits of
    // the field, also for a western longitude.
    b.put(std::lround(lonDeg(pos) * 600000.0) & 0xfffffff, 28);
    b.put(std::lround(latDeg(pos) * 600000.0) & 0x7ffffff, 27);
    // The remainder is taken after rounding, since 359.97 rounds to 3600 tenths and has to be sent
    // as 0.
    b.put(std::lround(wrap360(cog) * 10) % 3600, 12);
    b.put(std::lround(wrap360(heading)) % 360, 9);
    b.put(second, 6);
    b.put(0, 2);
    b.put(0, 3);
    b.put(0, 1);
    b.put(0, 19);
    return singleFragment(b.str());
}

AisMessage classBPosition(int mmsi, const Vec& pos, double sog, double cog, int second) {
    Bits b;
    b.put(18, 6);
    b.put(0, 2);
    b.put(mmsi, 30);
    b.put(0, 8);
    b.put(std::lround(sog * 10), 10);
    b.put(0, 1);
    b.put(std::lround(lonDeg(pos) * 600000.0) & 0xfffffff, 28);
    b.put(std::lround(latDeg(pos) * 600000.0) & 0x7ffffff, 27);
    b.put(std::lround(wrap360(cog) * 10) % 3600, 12);
    b.put(511, 9);  // no heading sensor
    b.put(second, 6);
    b.put(0, 2);
    b.put(1, 1);  // carrier-sense unit
    b.put(0, 1);
    b.put(1, 1);
    b.put(1, 1);
    b.put(1, 1);
    b.put(0, 1);
    b.put(0, 1);
    b.put(0, 20);
    return singleFragment(b.str());
}

AisMessage staticData(const AisShip& ship, int sequence) {
    Bits b;
    b.put(5, 6);
    b.put(0, 2);
    b.put(ship.mmsi, 30);
    b.put(0, 2);
    b.put(ship.imo, 30);
    b.text(ship.callsign, 7);
    b.text(ship.name, 20);
    b.put(ship.shipType, 8);
    b.put(ship.bow, 9);
    b.put(ship.stern, 9);
    b.put(ship.port, 6);
    b.put(ship.starboard, 6);
    b.put(1, 4);  // GPS
    // The estimated time of arrival as month, day, hour and minute, on the day of the race.
    b.put(MONTH, 4);
    b.put(DAY, 5);
    b.put(18, 5);
    b.put(30, 6);
    b.put(std::lround(ship.draught * 10), 8);
    b.text(ship.destination, 20);
    b.put(0, 1);
    b.put(0, 1);
    const std::string payload = aisArmour(b.str());  // 424 bits, 71 characters, 2 fill bits
    const std::string seq = std::to_string(sequence);
    // Both parts carry the same sequence digit so that a receiver can join them. With 60 payload
    // characters the first part is exactly 82 characters long including the line end, the limit of
    // NMEA 0183; a longer cut or a two-digit sequence would exceed it.
    return {{sentence('!', "AIVDM,2,1," + seq + ",A," + payload.substr(0, 60) + ",0"),
             sentence('!', "AIVDM,2,2," + seq + ",A," + payload.substr(60) + ",2")}};
}

// Where a vessel of the traffic is at time t (straight line at constant speed).
struct Mover {
    Vec start;
    double speed, course;
    // Computed from the start each time, so it can be asked for any second in any order.
    Vec at(int t) const {
        const Vec v = polarVec(speed, course);
        return {start.x + v.x * t / 3600.0, start.y + v.y * t / 3600.0};
    }
};

// ---- the stream ------------------------------------------------------------

class Writer {
  public:
    Writer(const std::vector<State>& track, const std::vector<Mark>& marks, Random& rnd)
        : track_(track), marks_(marks), rnd_(rnd) {}

    std::string run() {
        // A container ship closing from the south-east, set to pass 0.15 nm
        // from the boat a quarter of an hour into the race.
        const int meetAt = std::min(900, static_cast<int>(track_.size()) - 1);
        const double shipCourse = 302.0;
        // Worked backwards from the meeting: the point 0.15 miles to the right of the ship's
        // course from the boat, less the distance the ship covers until then, 3.375 miles in 900
        // seconds. The speed in that distance has to match the one given to the Mover.
        const Vec meet = track_[meetAt].pos;
        const Vec aside = polarVec(0.15, shipCourse + 90.0);
        const Vec back = polarVec(13.5 * meetAt / 3600.0, shipCourse);
        ship_ = {{meet.x + aside.x - back.x, meet.y + aside.y - back.y}, 13.5, shipCourse};
        ferry_ = {{1.6, 1.4}, 9.0, 208.0};

        for (const State& s : track_) second(s);
        return out_;
    }

  private:
    void line(const std::string& body) { out_ += sentence('$', body); }

    double noisy(double v, double sigma) { return v + rnd_.gauss(sigma); }

    // The six sentences every second, then five from a ten-second rotation.
    // The ground wind takes every other second; VTG and DBT repeat what RMC
    // and DPT send every second, so they give up the slots.
    void second(const State& s) {
        const double awa = wrap360(noisy(s.awa, 1.0));
        const double aws = std::max(0.0, noisy(s.aws, 0.2));
        const double twa = wrap360(noisy(s.twa, 1.2));
        const double tws = std::max(0.0, noisy(s.tws, 0.25));
        // Magnetic is true minus easterly variation: 240 reads 236.4. VHW adds it back to this
        // same noisy value, so its two headings agree.
        const double hdgMag = wrap360(noisy(s.heading, 0.4) - VARIATION);
        const double stw = std::max(0.0, noisy(s.stw, 0.04));
        // Kept for VWR and VWT, which repeat the wind of this second and must show the same noisy
        // readings as MWV. Hence set before the rotation runs.
        awaNow_ = awa, awsNow_ = aws, twaNow_ = twa, twsNow_ = tws;

        line("IIMWV," + fmt("%.1f", awa) + ",R," + fmt("%.1f", aws) + ",N,A");
        line("IIMWV," + fmt("%.1f", twa) + ",T," + fmt("%.1f", tws) + ",N,A");
        line("IIVHW," + fmt("%.1f", wrap360(hdgMag + VARIATION)) + ",T," + fmt("%.1f", hdgMag) +
             ",M," + fmt("%.2f", stw) + ",N," + fmt("%.2f", stw * 1.852) + ",K");
        line("IIHDG," + fmt("%.1f", hdgMag) + ",0.0,E," + fmt("%.1f", VARIATION) + ",E");
        rmc(s);
        line("IIDPT," + fmt("%.1f", s.depth) + "," + fmt("%.1f", TRANSDUCER_OFFSET) + ",100.0");

        static const char* const ROTATION[10][5] = {
            {"ROT", "VWR", "GGA", "MWD", "RSA"}, {"ROT", "VWT", "DBT", "XTE", "RMB"},
            {"ROT", "VWR", "APB", "BWC", "MWD"}, {"ROT", "VWT", "RSA", "VLW", "MTW"},
            {"ROT", "VWR", "MWD", "AIS", "AIS"}, {"ROT", "VWT", "GGA", "ZDA", "RSA"},
            {"ROT", "VWR", "MWD", "XTE", "RMB"}, {"ROT", "VWT", "APB", "BWC", "VTG"},
            {"ROT", "VWR", "RSA", "MDA", "MWD"}, {"ROT", "VWT", "RSA", "AIS", "AIS"},
        };
        // Before the slots, so that a report falling due now can still go out in this second.
        queueAis(s);
        const auto& slots = ROTATION[s.t % 10];
        for (int i = 0; i < 5; ++i) {
            const std::string id = slots[i];
            if (id == "AIS") {
                // The AIS pairs sit in the fourth and fifth slots of their rows, and the index
                // tells which half this is. Moving them in the table means changing this test.
                aisSlot(s, i == 3);
                continue;
            }
            rotating(id, s);
        }
    }

    void rmc(const State& s) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d%02d%02d", DAY, MONTH, YEAR % 100);
        line("GPRMC," + timeText(s.t) + ",A," + latText(s.pos.y) + "," + lonText(s.pos.x) + "," +
             fmt("%.1f", s.sog) + "," + fmt("%.1f", s.cog) + "," + date + "," +
             fmt("%.1f", VARIATION) + ",E,A");
    }

    struct Nav {
        const Mark* origin;
        const Mark* dest;
        double xte;  // positive: right of the track, steer left
        double range, bearing, closing;
        bool arrived;
    };

    // The pointers refer to marks_ or to the static start mark. The leg's length is a divisor, so
    // neighbouring marks must not coincide. After the finish the leg index stays at the last mark
    // and the data still refers to it.
    Nav nav(const State& s) const {
        const int leg = std::min<int>(s.leg, static_cast<int>(marks_.size()) - 1);
        static const Mark START{"START", {0, 0}};
        const Mark* origin = leg == 0 ? &START : &marks_[leg - 1];
        const Mark* dest = &marks_[leg];
        const Vec track{dest->pos.x - origin->pos.x, dest->pos.y - origin->pos.y};
        const Vec from{s.pos.x - origin->pos.x, s.pos.y - origin->pos.y};
        const double len = length(track);
        const double cross = (from.x * track.y - from.y * track.x) / len;  // right of track > 0
        const Vec to{dest->pos.x - s.pos.x, dest->pos.y - s.pos.y};
        const double bearing = bearingOf(to);
        // The closing speed returned below is the part of the ground speed along the bearing,
        // negative when sailing away. The arrival circle of 0.05 miles is wider than the 0.025 at
        // which steer() switches legs, so the arrival flag shows before the next mark is selected.
        const double range = length(to);
        return {origin,      dest, cross, range, bearing, s.sog * std::cos((s.cog - bearing) * DEG),
                range < 0.05};
    }

    void rotating(const std::string& id, const State& s) {
        if (id == "ROT") {
            line("IIROT," + fmt("%.1f", noisy(s.turnRate * 60.0, 3.0)) + ",A");
        } else if (id == "RSA") {
            line("IIRSA," + fmt("%.1f", s.rudder) + ",A,,V");
        } else if (id == "VWR" || id == "VWT") {
            // Folds 0..360 into an angle from the bow with a side: 318 becomes 42 and L.
            const double angle = wrap180(id == "VWR" ? awaNow_ : twaNow_);
            const double speed = id == "VWR" ? awsNow_ : twsNow_;
            line("II" + id + "," + fmt("%.1f", std::fabs(angle)) + (angle < 0 ? ",L," : ",R,") +
                 fmt("%.1f", speed) + ",N," + fmt("%.1f", speed * 0.514444) + ",M," +
                 fmt("%.1f", speed * 1.852) + ",K");
        } else if (id == "GGA") {
            line("GPGGA," + timeText(s.t) + "," + latText(s.pos.y) + "," + lonText(s.pos.x) +
                 ",1,09,0.9,3.2,M,39.5,M,,");
        } else if (id == "VTG") {
            line("GPVTG," + fmt("%.1f", s.cog) + ",T," + fmt("%.1f", wrap360(s.cog - VARIATION)) +
                 ",M," + fmt("%.1f", s.sog) + ",N," + fmt("%.1f", s.sog * 1.852) + ",K,A");
        } else if (id == "MWD") {
            // The direction the wind blows from, true and magnetic.
            line("IIMWD," + fmt("%.1f", s.gwd) + ",T," + fmt("%.1f", wrap360(s.gwd - VARIATION)) +
                 ",M," + fmt("%.1f", s.gws) + ",N," + fmt("%.1f", s.gws * 0.514444) + ",M");
        } else if (id == "DBT") {
            const double m = s.depth;
            line("IIDBT," + fmt("%.1f", m * 3.2808399) + ",f," + fmt("%.1f", m) + ",M," +
                 fmt("%.1f", m * 0.546807) + ",F");
        } else if (id == "VLW") {
            line("IIVLW," + fmt("%.1f", 1843.2 + s.log) + ",N," + fmt("%.2f", s.log) + ",N");
        } else if (id == "MTW") {
            line("IIMTW," + fmt("%.1f", 16.4 + 0.3 * std::sin(s.t / 700.0) + rnd_.gauss(0.03)) +
                 ",C");
        } else if (id == "ZDA") {
            char buf[64];
            std::snprintf(buf, sizeof buf, ",%02d,%02d,%04d,00,00", DAY, MONTH, YEAR);
            line("GPZDA," + timeText(s.t) + buf);
        } else if (id == "MDA") {
            const double hpa = 1013.4 - s.t * 0.0004;
            const double air = 19.2 + 0.4 * std::sin(s.t / 900.0);
            line("IIMDA," + fmt("%.2f", hpa * 0.02953) + ",I," + fmt("%.4f", hpa / 1000.0) + ",B," +
                 fmt("%.1f", air) + ",C," + fmt("%.1f", 16.4) + ",C,64.0,," +
                 fmt("%.1f", air - 6.4) + ",C," + fmt("%.1f", wrap360(s.twd)) + ",T," +
                 fmt("%.1f", wrap360(s.twd - VARIATION)) + ",M," + fmt("%.1f", s.tws) + ",N," +
                 fmt("%.1f", s.tws * 0.514444) + ",M");
        } else if (id == "XTE" || id == "RMB" || id == "APB" || id == "BWC") {
            navigation(id, s);
        }
    }

    void navigation(const std::string& id, const State& s) {
        const Nav n = nav(s);
        const std::string xte = fmt("%.3f", std::fabs(n.xte));
        // The sentences carry the offset without a sign, together with the direction to steer:
        // right of the track means steer left.
        const std::string steer = n.xte > 0 ? "L" : "R";
        const std::string bearing = fmt("%.1f", n.bearing);
        const std::string bearingMag = fmt("%.1f", wrap360(n.bearing - VARIATION));
        const Vec leg{n.dest->pos.x - n.origin->pos.x, n.dest->pos.y - n.origin->pos.y};
        if (id == "XTE") {
            line("GPXTE,A,A," + xte + "," + steer + ",N,A");
        } else if (id == "RMB") {
            line("GPRMB,A," + xte + "," + steer + "," + n.origin->id + "," + n.dest->id + "," +
                 latText(n.dest->pos.y) + "," + lonText(n.dest->pos.x) + "," +
                 fmt("%.3f", n.range) + "," + bearing + "," + fmt("%.1f", n.closing) + "," +
                 (n.arrived ? "A" : "V") + ",A");
        } else if (id == "APB") {
            line("GPAPB,A,A," + xte + "," + steer + ",N," + (n.arrived ? "A" : "V") + ",V," +
                 fmt("%.1f", bearingOf(leg)) + ",T," + n.dest->id + "," + bearing + ",T," +
                 bearing + ",T,A");
        } else {
            line("GPBWC," + timeText(s.t) + "," + latText(n.dest->pos.y) + "," +
                 lonText(n.dest->pos.x) + "," + bearing + ",T," + bearingMag + ",M," +
                 fmt("%.3f", n.range) + ",N," + n.dest->id + ",A");
        }
    }

    // Reports fall due on their own clocks and wait for the two pairs of AIS
    // slots in every ten seconds; a two-sentence message takes a whole pair.
    void queueAis(const State& s) {
        const int t = s.t;
        const int sec = (START_SECOND_OF_DAY + t) % 60;
        if (t % 10 == 3) {
            const Vec p = ship_.at(t);
            aisQueue_.push_back(classAPosition(1, SHIP, p, ship_.speed, ship_.course + 0.4,
                                               ship_.course - 1.0, 0, sec));
        }
        if (t % 10 == 7) {
            const Vec p = ferry_.at(t);
            aisQueue_.push_back(classAPosition(3, FERRY, p, ferry_.speed, ferry_.course - 0.6,
                                               ferry_.course + 1.0, 0, sec));
        }
        // Two ten-second steps apart, so the two-part messages of the ships don't compete for the
        // same pair. The remainder keeps the sequence to one digit.
        if (t % 360 == 15) aisQueue_.push_back(staticData(SHIP, sequence_++ % 10));
        if (t % 360 == 25) aisQueue_.push_back(staticData(FERRY, sequence_++ % 10));
        if (t % 30 == 12) yacht(t, 45, {0.09, -0.05}, 244123450, sec);
        if (t % 30 == 27) yacht(t, 120, {-0.12, 0.07}, 261555000, sec);
    }

    // Two yachts of the same race, sailing the boat's own track a little
    // behind it and off to one side.
    void yacht(int t, int delay, Vec offset, int mmsi, int sec) {
        // Until the delay has passed the yacht stays beside the first track point. With a delay of
        // 45, second 72 replays second 27.
        const int i = std::max(0, t - delay);
        const State& at = track_[static_cast<std::size_t>(i)];
        const Vec p{at.pos.x + offset.x, at.pos.y + offset.y};
        aisQueue_.push_back(classBPosition(mmsi, p, at.sog, at.cog, sec));
    }

    void aisSlot(const State& s, bool firstOfPair) {
        // The second part goes out in the slot right after the first, ahead of anything queued.
        if (!firstOfPair && pendingSecondFragment_) {
            out_ += *pendingSecondFragment_;
            pendingSecondFragment_.reset();
            return;
        }
        // A two-part message at the head of the queue does not start in the second slot; it waits
        // for the next pair, and VTG fills the gap, as it does when the queue is empty.
        if (!aisQueue_.empty() && (firstOfPair || aisQueue_.front().lines.size() == 1)) {
            // Copied, because pop_front() destroys the element.
            const AisMessage m = aisQueue_.front();
            aisQueue_.pop_front();
            out_ += m.lines[0];
            if (m.lines.size() > 1) pendingSecondFragment_ = m.lines[1];
            return;
        }
        rotating("VTG", s);
    }

    const AisShip SHIP{211234560, "NORDIC TRADER", "DCNT4", 9412345, 70, 140, 32, 12, 14,
                       8.2,       "DEHAM"};
    const AisShip FERRY{211876540, "KIELER FOERDE", "DKFO2", 9176543, 60, 40, 15, 6, 6,
                        2.4,       "KIEL"};

    const std::vector<State>& track_;
    const std::vector<Mark>& marks_;
    Random& rnd_;
    Mover ship_{}, ferry_{};
    std::deque<AisMessage> aisQueue_;
    std::optional<std::string> pendingSecondFragment_;
    int sequence_ = 1;
    double awaNow_ = 0, awsNow_ = 0, twaNow_ = 0, twsNow_ = 0;
    std::string out_;
};

}  // namespace

unsigned char nmeaChecksum(const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    return sum;
}

std::string aisArmour(const std::string& bits) {
    std::string out;
    for (std::size_t i = 0; i < bits.size(); i += 6) {
        int v = 0;
        for (std::size_t j = i; j < i + 6; ++j) v = v * 2 + (j < bits.size() && bits[j] == '1');
        // Values 0 to 39 map to '0' through 'W' and 40 to 63 to '`' through 'w', skipping the
        // eight characters between.
        out += static_cast<char>(v < 40 ? v + 48 : v + 56);
    }
    return out;
}

std::string generateDemoLog() {
    // The same generator serves the boat first and the writer second, so the order of these two
    // passes is part of the fixed output.
    Random rnd(20240615u);
    // Windward mark, reach mark, leeward mark (by a shoal), finish upwind.
    const double wind = 240.0;
    std::vector<Mark> marks;
    Vec p{0, 0};
    const struct {
        const char* id;
        double dist, bearing;
    } legs[] = {{"M1", 1.2, wind},
                {"M2", 0.9, wind + 100},
                {"M3", 1.2, wind + 205},
                {"FIN", 0.7, wind - 5}};
    for (const auto& l : legs) {
        const Vec d = polarVec(l.dist, l.bearing);
        // Each leg starts at the previous mark, so changing one moves all the marks after it.
        // Bearings above 360, such as 445 for M3, need no wrapping for sine and cosine.
        p = {p.x + d.x, p.y + d.y};
        marks.push_back({l.id, p});
    }
    Boat boat(rnd, marks);
    const std::vector<State> track = boat.sail();
    Writer writer(track, boat.marks(), rnd);
    return writer.run();
}

}  // namespace ulvar::demogen
