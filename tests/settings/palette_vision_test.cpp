// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The colour-safe palette seen through simulated colour blindness. Each colour is
// taken to linear RGB, passed through the full-severity simulation matrices of
// Machado, Oliveira and Fernandes (2009) for protanopia, deuteranopia and
// tritanopia, and compared in CIELAB (D65) with CIEDE2000. Every pair of cues that
// a player must tell apart has to stay at least MinDeltaE apart in normal vision
// and under each simulation; pairs told apart by lightness (the graphics level in
// force, lit and unlit stars) also need a luminance contrast of MinContrast.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "platform/util/palette.h"
#include "settings/graphics_level.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {
namespace {

constexpr double MinDeltaE = 15.0;   // clearly different at a glance, not just side by side
constexpr double MinContrast = 1.5;  // luminance ratio (brighter + 0.05) / (darker + 0.05)

struct Vision {
  const char* name;
  double m[3][3];
};

const Vision Visions[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia",
     {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

struct Lab {
  double L, a, b;
};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The colour as seen with `vision`, in linear RGB clamped to the displayable range.
glm::dvec3 Seen(const glm::vec4& srgb, const Vision& vision) {
  const double lin[3] = {ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
  glm::dvec3 out;
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    for (int j = 0; j < 3; ++j) v += vision.m[i][j] * lin[j];
    out[i] = std::clamp(v, 0.0, 1.0);
  }
  return out;
}

double Luminance(const glm::dvec3& lin) { return 0.2126729 * lin.x + 0.7151522 * lin.y + 0.0721750 * lin.z; }

Lab ToLab(const glm::dvec3& lin) {
  const double X = 0.4124564 * lin.x + 0.3575761 * lin.y + 0.1804375 * lin.z;
  const double Y = Luminance(lin);
  const double Z = 0.0193339 * lin.x + 0.1191920 * lin.y + 0.9503041 * lin.z;
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double DeltaE2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / 3.14159265358979323846;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L, dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
  const double lMean = (p.L + q.L) / 2, cMeanP = (c1p + c2p) / 2;
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
    else hMean = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cMeanP7 = std::pow(cMeanP, 7);
  const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cMeanP, sh = 1 + 0.015 * cMeanP * t;
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// Reference pairs from Sharma, Wu and Dalal's CIEDE2000 test data.
TEST(ColourVisionMathsTest, ColourDifferenceMatchesThePublishedTestData) {
  const struct {
    Lab p, q;
    double expected;
  } cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
  };
  for (const auto& c : cases) EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4);
  // A grey is a grey to every eye: each simulation keeps white white.
  for (const Vision& v : Visions) {
    const glm::dvec3 w = Seen(glm::vec4(1.0f), v);
    EXPECT_NEAR(Luminance(w), 1.0, 0.01) << v.name;
  }
}

// A colour a pair names: a role of the palette, or a fixed colour of the game.
struct Cue {
  const char* role;       // a role of assets/data/palette.json, or null
  glm::vec4 fixed{1.0f};  // used when role is null
};

const glm::vec4 CountryFields{0x6f / 255.0f, 0xa6 / 255.0f, 0x4b / 255.0f, 1.0f};  // the fields a lamp is seen against

const struct Pair {
  Cue a, b;
  bool byLightness;  // also needs a luminance contrast
  const char* why;
} Pairs[] = {
    {{"boost"}, {"shield"}, false, "the two buttons under the left thumb"},
    {{"boost"}, {"danger"}, false, "a boost against a crossing's warning"},
    {{"shield"}, {"danger"}, false, "a shield against a crossing's warning"},
    {{"progress"}, {"danger"}, false, "the route bar against a warning"},
    {{"stopBar"}, {"danger"}, false, "the stop bar against a warning"},
    {{"stopBar"}, {"shield"}, false, "the stop bar over the shield button"},
    {{"cash"}, {"danger"}, false, "cash against 'not enough cash'"},
    {{"owned"}, {"forSale"}, false, "an owned train's select against a train's buy"},
    {{"quality"}, {nullptr, GraphicsLevel::CurrentLevelColor}, true, "a graphics level against the one in force"},
    {{"starLit"}, {"starUnlit"}, true, "a star earned against one not"},
    {{"danger"}, {nullptr, CountryFields}, false, "a lit crossing lamp against the fields"},
};

std::string Name(const Cue& c) { return c.role ? c.role : "fixed colour"; }

class PaletteVisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(GameAssetsDir() + "/data/palette.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(palette.Load(text.str(), "data/palette.json", error)) << error;
  }

  // A set's colour of the cue; a role the set leaves out keeps the base set's colour.
  glm::vec4 ColourOf(const std::string& set, const Cue& cue) {
    if (!cue.role) return cue.fixed;
    if (const glm::vec4* c = palette.Find(set, cue.role)) return *c;
    const glm::vec4* base = palette.Find(palette.Base(), cue.role);
    EXPECT_TRUE(base) << "no role \"" << cue.role << "\" in the base set";
    return base ? *base : glm::vec4(0.0f);
  }

  // Every pair that does not stay apart, as "pair under vision: what".
  std::vector<std::string> Confusions(const std::string& set) {
    std::vector<std::string> out;
    for (const Pair& pair : Pairs)
      for (const Vision& v : Visions) {
        const glm::dvec3 a = Seen(ColourOf(set, pair.a), v), b = Seen(ColourOf(set, pair.b), v);
        const double dE = DeltaE2000(ToLab(a), ToLab(b));
        const double ya = Luminance(a), yb = Luminance(b);
        const double contrast = (std::max(ya, yb) + 0.05) / (std::min(ya, yb) + 0.05);
        const std::string label = Name(pair.a) + "/" + Name(pair.b) + " under " + v.name;
        if (dE < MinDeltaE) out.push_back(label + ": delta E " + std::to_string(dE) + " (" + pair.why + ")");
        if (pair.byLightness && contrast < MinContrast)
          out.push_back(label + ": contrast " + std::to_string(contrast) + " (" + pair.why + ")");
      }
    return out;
  }

  bool Has(const std::vector<std::string>& list, const std::string& start) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
  }

  Palette palette;
};

TEST_F(PaletteVisionTest, TheColourSafeSetKeepsEveryPairApartForEveryEye) {
  const std::vector<std::string> confused = Confusions("colourSafe");
  for (const std::string& c : confused) ADD_FAILURE() << c;
}

// The check has teeth: the authored look mixes up cues the colour-safe set keeps apart.
TEST_F(PaletteVisionTest, TheAuthoredSetFailsWhereColourBlindPlayersWouldMixCuesUp) {
  const std::vector<std::string> confused = Confusions(palette.Base());
  for (const char* expected : {"boost/danger under deuteranopia", "stopBar/shield under tritanopia",
                               "owned/forSale under tritanopia", "danger/fixed colour under deuteranopia",
                               "quality/fixed colour under normal: contrast"})
    EXPECT_TRUE(Has(confused, expected)) << expected;
}

}  // namespace
}  // namespace ml::test
