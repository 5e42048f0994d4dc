#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Box.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Vector.h"

#include <gtest/gtest.h>

#include <random>

using namespace ferun::core;

namespace {

constexpr float tolerance = 1e-5f;

void expectNear(const Vector& actual, const Vector& expected, float limit = tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, limit);
    EXPECT_NEAR(actual.y, expected.y, limit);
    EXPECT_NEAR(actual.z, expected.z, limit);
    EXPECT_NEAR(actual.w, expected.w, limit);
}

void expectNear(const Matrix& actual, const Matrix& expected, float limit = tolerance)
{
    for (int index = 0; index < 16; ++index) {
        EXPECT_NEAR(actual[index], expected[index], limit) << "element " << index;
    }
}

std::string failureOf(const std::function<void()>& function)
{
    testing::internal::CaptureStderr();
    std::string message;
    try {
        function();
    } catch (const Exception& exception) {
        message = exception.what();
    }
    testing::internal::GetCapturedStderr();
    return message;
}

// A random unit axis and angle, for the identities between the rotation forms.
struct Rotation {
    Vector axis;
    float angle;
};

std::vector<Rotation> randomRotations()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-179.0f, 179.0f);
    std::vector<Rotation> rotations{{{0, 0, 1, 0}, 180.0f}, {{1, 0, 0, 0}, 180.0f}, {{0, 1, 0, 0}, -179.9f}};
    for (int round = 0; round < 200; ++round) {
        Vector axis(component(random), component(random), component(random), 0);
        if (axis.getLength() < 0.1f) {
            continue;
        }
        rotations.push_back({axis.normalize(), angle(random)});
    }
    return rotations;
}

} // namespace

TEST(Vector, ParsesTheTextForm)
{
    struct Case {
        std::string text;
        Vector expected;
    };
    const Case cases[] = {
        {"1 2", {1, 2, 7, 8}},
        {"", {5, 6, 7, 8}},
        {"  -1.5   +2 .25 4 9", {-1.5f, 2, 0.25f, 4}},
        {"1.2.3", {1.2f, 0.3f, 7, 8}},
        {"3 - 4", {3, 6, 7, 8}},
        {"1-2", {1, -2, 7, 8}},
        {"1. +.5 -.5 -", {1, 0.5f, -0.5f, 8}},
        // Too large for a float: nothing more is read. Too small: it rounds to zero.
        {"1" + std::string(39, '0') + " 2", {5, 6, 7, 8}},
        {"3 0." + std::string(45, '0') + "1 2", {3, 0, 2, 8}},
    };
    for (const Case& test : cases) {
        Vector vector(5, 6, 7, 8);
        vector = test.text;
        EXPECT_EQ(vector, test.expected) << test.text;
    }
    for (const std::string text : {"1,2", "1\t2", "1e5", "x", "1 2 3 4;", "nan", "inf"}) {
        Vector vector(5, 6, 7, 8);
        const std::string message = failureOf([&] { vector = text; });
        EXPECT_TRUE(message.ends_with(": Invalid Vector string \"" + text + "\"")) << message;
        EXPECT_EQ(vector, Vector(5, 6, 7, 8));
    }
    // The text form reads back what toString writes.
    const Vector original(1.5f, -2.25f, 1000.125f, 0);
    EXPECT_EQ(original.toString(), "1.5 -2.25 1000.125 0");
    Vector copy(9, 9, 9, 9);
    copy = original.toString();
    EXPECT_EQ(copy, original);
}

TEST(Vector, NormalizesScalesAndMeasures)
{
    Vector vector(3, 0, 4, 7);
    vector.normalize();
    expectNear(vector, {0.6f, 0, 0.8f, 7});

    Vector zero(0, 0, 0, 5);
    EXPECT_TRUE(failureOf([&] { zero.normalize(); }).ends_with(": Assertion \"length > 0\" failed."));
    EXPECT_EQ(zero, Vector(0, 0, 0, 5));
    EXPECT_FALSE(failureOf([&] { (void)Vector(1, 0, 0).getAngle(zero); }).empty());

    EXPECT_NEAR(Vector(1, 0, 0).getAngle({0, 5, 0}), 90.0f, tolerance);
    EXPECT_NEAR(Vector(1, 0, 0).getAngle({-2, 0, 0}), 180.0f, tolerance);
    // Parallel vectors whose rounded product exceeds 1 still give an angle, not NaN.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> component(-100.0f, 100.0f);
    for (int round = 0; round < 1000; ++round) {
        const Vector same(component(random), component(random), component(random));
        const float angle = same.getAngle(same * 3.0f);
        ASSERT_TRUE(angle >= 0.0f && angle < 0.1f) << same.toString();
        const float opposite = same.getAngle(-same);
        ASSERT_TRUE(opposite > 179.9f && opposite <= 180.0f) << same.toString();
    }

    struct Fit {
        Vector vector;
        Vector bounds;
        Vector expected;
    };
    const Fit fits[] = {
        {{200, 100, 0, 3}, {50, 50, 0}, {50, 25, 0, 3}},
        {{20, 10, 0}, {50, 50, 0}, {20, 10, 0}},
        {{100, 400, 10}, {50, 50, 1}, {10, 40, 1}},
        {{-100, 400, 0}, {50, 0, 0}, {-100, 400, 0}},
    };
    for (const Fit& fit : fits) {
        Vector scaled = fit.vector;
        scaled.scaleToFit(fit.bounds);
        expectNear(scaled, fit.expected);
    }

    expectNear(Vector::lerp({0, 10, 20, 5}, {10, 20, 40, 7}, 0.25f), {2.5f, 12.5f, 25, 1});
    EXPECT_EQ(Vector(1, 2, 3).cross({4, 5, 6}), Vector(-3, 6, -3));
}

TEST(Vector, PacketFormIsSixteenLittleEndianBytes)
{
    Packet packet;
    Vector(1.0f, -2.0f, 0.5f, 1.0f).serialize(packet);
    const std::vector<char> expected{0, 0, '\x80', '\x3F', 0, 0, 0, '\xC0', 0, 0, 0, '\x3F', 0, 0, '\x80', '\x3F'};
    EXPECT_EQ(packet.getData(), expected);

    Vector read(9, 9, 9, 9);
    read.deserialize(packet);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(read, Vector(1.0f, -2.0f, 0.5f, 1.0f));

    // Fifteen bytes: the read error, and nothing of the vector changes.
    Packet shortPacket;
    shortPacket.encodeData(expected.data(), 15);
    testing::internal::CaptureStderr();
    Vector untouched(9, 9, 9, 9);
    untouched.deserialize(shortPacket);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shortPacket.isValid());
    EXPECT_NE(warning.find("Packet read error"), std::string::npos) << warning;
    EXPECT_EQ(untouched, Vector(9, 9, 9, 9));
}

TEST(Box, ParsesAndTestsPoints)
{
    const Box box("0 0 0; 10 5 0");
    EXPECT_EQ(box.getMin(), Vector(0, 0, 0, 1));
    EXPECT_EQ(box.getMax(), Vector(10, 5, 0, 1));
    EXPECT_EQ(Box("3 4"), Box(Vector(3, 4, 0, 1)));
    EXPECT_EQ(Box(""), Box(Vector(0, 0, 0, 1)));
    EXPECT_EQ(box.getWidth(), 10.0f);
    EXPECT_EQ(box.getHeight(), 5.0f);
    for (const char* text : {"1 2;3 4", "1 2; 3 4; 5 6", "1, 2"}) {
        EXPECT_FALSE(failureOf([&] { Box parsed(text); }).empty()) << text;
    }

    EXPECT_TRUE(box.contains({10, 5, 0}));
    EXPECT_TRUE(box.contains({0, 0, 0}));
    EXPECT_FALSE(box.contains({0, 0, 1}));
    EXPECT_FALSE(box.contains({-0.01f, 2, 0}));

    Vector point(-1, 7, 3, 9);
    box.clamp(point);
    EXPECT_EQ(point, Vector(0, 5, 0, 9));

    EXPECT_TRUE(box.intersects(Box(Vector(10, 0, 0), Vector(20, 5, 0))));  // touching edge
    EXPECT_TRUE(box.intersects(Box(Vector(10, 5, 50), Vector(20, 9, 60)))); // touching corner; z ignored
    EXPECT_TRUE(box.intersects(Box(Vector(2, 1, 0), Vector(3, 2, 0))));     // inside
    EXPECT_FALSE(box.intersects(Box(Vector(10.5f, 0, 0), Vector(20, 5, 0))));
    EXPECT_FALSE(box.intersects(Box(Vector(0, -3, 0), Vector(10, -0.5f, 0))));
    // The common part in x and y, z and w this box's; apart, a width of 0 or less.
    const Box keyed(Vector(0, 0, 1, 7), Vector(10, 5, 2, 8));
    EXPECT_EQ(keyed.getIntersection(Box(Vector(4, -2, 50), Vector(20, 3, 60))), Box(Vector(4, 0, 1, 7), Vector(10, 3, 2, 8)));
    EXPECT_LE(keyed.getIntersection(Box(Vector(12, 0, 0), Vector(20, 5, 0))).getWidth(), 0.0f);

    const Box sum = Box(Vector(1, 2, 3, 7), Vector(4, 5, 6, 8)) + Box(Vector(1, 1, 1, 0), Vector(2, 2, 2, 0));
    EXPECT_EQ(sum, Box(Vector(2, 3, 4, 7), Vector(6, 7, 8, 8)));
}

TEST(Matrix, TransformsAndInverts)
{
    const Matrix translation = Math::getTranslationMatrix({1, 2, 3});
    expectNear(translation.getInverse(), Math::getTranslationMatrix({-1, -2, -3}));
    EXPECT_EQ(translation * Vector(1, 1, 1, 1), Vector(2, 3, 4, 1));
    EXPECT_EQ(translation * Vector(1, 1, 1, 0), Vector(1, 1, 1, 0));
    EXPECT_EQ(Math::getScalingMatrix({2, 3, 4}) * Vector(1, 1, 1, 1), Vector(2, 3, 4, 1));

    // A translation times a rotation rotates first.
    const Matrix rotation = Math::getRotationMatrix({0, 0, 1}, 90.0f);
    expectNear(rotation * Vector(1, 0, 0, 1), {0, 1, 0, 1});
    expectNear((translation * rotation) * Vector(1, 0, 0, 1), {1, 3, 3, 1});

    const Matrix transformation =
        Math::getTransformationMatrix({5, 6, 7}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {2, 3, 4});
    expectNear(transformation, translation.getInverse() * Math::getTranslationMatrix({6, 8, 10}) * rotation
            * Math::getScalingMatrix({2, 3, 4}));

    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    for (const Rotation& sample : randomRotations()) {
        const Matrix matrix = Math::getTranslationMatrix({value(random), value(random), value(random)})
            * Math::getRotationMatrix(sample.axis, sample.angle) * Math::getScalingMatrix({1.5f, 0.5f, 2.0f});
        expectNear(matrix * matrix.getInverse(), Matrix(), 1e-4f);
    }
    // Singular matrices are not caught: the caller gets non-finite numbers, not a throw.
    EXPECT_FALSE(std::isfinite(Math::getScalingMatrix({1, 0, 1}).getInverse()[0]));
}

TEST(Math, QuaternionsAgreeWithMatrices)
{
    expectNear(Math::getRotationQuaternion({0, 0, 1, 180}), {0, 0, 1, 0});
    for (const Rotation& sample : randomRotations()) {
        const Vector quaternion = Math::getRotationQuaternion({sample.axis.x, sample.axis.y, sample.axis.z, sample.angle});
        const Matrix matrix = Math::getRotationMatrix(sample.axis, sample.angle);
        Vector fromMatrix = Math::getQuaternion(matrix);
        // q and -q are the same rotation.
        if (fromMatrix.x * quaternion.x + fromMatrix.y * quaternion.y + fromMatrix.z * quaternion.z
                + fromMatrix.w * quaternion.w
            < 0) {
            fromMatrix = Vector(-fromMatrix.x, -fromMatrix.y, -fromMatrix.z, -fromMatrix.w);
        }
        expectNear(fromMatrix, quaternion, 1e-4f);
        const Vector point(0.5f, -2.0f, 3.0f, 1.0f);
        expectNear(Math::rotate(quaternion, point), matrix * point, 1e-4f);

        // q and -q blend to q at any t.
        const Vector negated(-quaternion.x, -quaternion.y, -quaternion.z, -quaternion.w);
        expectNear(Math::interpolateQuaternions(quaternion, negated, 0.7f), quaternion, 1e-5f);
    }
    // Half-way between no turn and a quarter turn is an eighth turn.
    const Vector none(0, 0, 0, 1);
    const Vector quarter = Math::getRotationQuaternion({0, 0, 1, 90});
    expectNear(Math::rotate(Math::interpolateQuaternions(none, quarter, 0.5f), {1, 0, 0, 1}),
        Math::rotateAroundZ({1, 0, 0}, 45.0f));

    const Vector between = Math::getRotationBetween({2, 0, 0}, {0, 0, 3});
    expectNear(Math::rotate(between, {1, 0, 0, 0}), {0, 0, 1, 0});
    Vector tiny(1e-4f, 0, 0, 1e-4f);
    EXPECT_EQ(Math::normalizeQuaternion(tiny), Vector(1e-4f, 0, 0, 1e-4f));
}

TEST(Math, AnglesDistancesAndIntersections)
{
    expectNear(Math::rotateAroundZ({1, 0, 0, 0}, 90.0f), {0, 1, 0, 1});
    EXPECT_NEAR(Math::getAngle({1, 0}, {0, 1}), 90.0f, tolerance);
    EXPECT_NEAR(Math::getAngle({0, 1}, {1, 0}), -90.0f, tolerance);
    EXPECT_NEAR(Math::getAngle({1, 0}, {-1, 0}), 180.0f, tolerance);

    EXPECT_NEAR(Math::getSignedDistanceToLine({0, 2}, {-1, 0}, {5, 0}), 2.0f, tolerance);
    EXPECT_NEAR(Math::getSignedDistanceToLine({0, -2}, {-1, 0}, {5, 0}), -2.0f, tolerance);
    EXPECT_NEAR(Math::getSignedDistanceToPlane({1, 2, 3}, {0, 0, 1}, {0, 0, 4}), 2.0f, tolerance);
    expectNear(Math::getLinePlaneIntersection({1, 1, 5, 1}, {0, 0, -2}, {0, 0, 1}, {0, 0, 1}), {1, 1, 1, 1});

    const Vector a(0, 0, 0);
    const Vector b(1, 0, 0);
    const Vector c(0, 1, 0);
    EXPECT_NEAR(Math::getRayTriangleIntersection({0, 0, 1}, {0, 0, -1}, a, b, c), 1.0f, tolerance);
    EXPECT_NEAR(Math::getRayTriangleIntersection({0.2f, 0.2f, -4}, {0, 0, 2}, a, b, c), 2.0f, tolerance);
    EXPECT_EQ(Math::getRayTriangleIntersection({0, 0, 1}, {1, 0, 0}, a, b, c), -1.0f);   // parallel
    EXPECT_EQ(Math::getRayTriangleIntersection({0, 0, 1}, {0, 0, 1}, a, b, c), -1.0f);   // behind
    EXPECT_EQ(Math::getRayTriangleIntersection({0.8f, 0.8f, 1}, {0, 0, -1}, a, b, c), -1.0f); // beside

    const std::vector<Vector> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    expectNear(Math::catmullRomInterpolation(points, 0.5f), {1, 0, 0, 1});
    expectNear(Math::catmullRomInterpolation(points, 2.0f), {2, 0, 0, 1});
    expectNear(Math::catmullRomInterpolation(points, -1.0f), {0, 0, 0, 1});
    // The repeated first point bends the first segment: not 0.5.
    expectNear(Math::catmullRomInterpolation(points, 0.25f), {0.4375f, 0, 0, 1});
    expectNear(Math::catmullRomInterpolation({{3, 4, 5, 2}}, 0.6f), {3, 4, 5, 2});
    EXPECT_TRUE(failureOf([] { Math::catmullRomInterpolation({}, 0.5f); })
                    .ends_with(": Assertion \"!controlPoints.empty()\" failed."));
}

TEST(Aligner, NamesAndOffsets)
{
    const char* const names[] = {"TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "BottomLeft", "BottomCenter", "BottomRight"};
    for (int value = 0; value < 9; ++value) {
        EXPECT_EQ(static_cast<int>(Aligner::getAlignmentFromName(names[value])), value);
    }
    for (const std::string name : {"topLeft", "Center", "", "TopLeft "}) {
        EXPECT_TRUE(failureOf([&] { Aligner::getAlignmentFromName(name); })
                        .ends_with(": Unknown alignment \"" + name + "\"."));
    }

    EXPECT_EQ(Aligner::getHorizontalOffset(5, 10, Alignment::TopCenter), 3.0f);
    EXPECT_EQ(Aligner::getHorizontalOffset(5, 10, Alignment::BottomRight), 5.0f);
    EXPECT_EQ(Aligner::getHorizontalOffset(5, 10, Alignment::MiddleLeft), 0.0f);
    EXPECT_EQ(Aligner::getHorizontalOffset(15, 10, Alignment::MiddleCenter), -3.0f); // away from zero
    EXPECT_EQ(Aligner::getVerticalOffset(5, 10, Alignment::MiddleRight), 3.0f);
    EXPECT_EQ(Aligner::getVerticalOffset(5, 10, Alignment::BottomLeft), 5.0f);
    EXPECT_EQ(Aligner::getVerticalOffset(5, 10, Alignment::TopCenter), 0.0f);
    EXPECT_EQ(Aligner::getOffset({10, 20, 7, 7}, {100, 50, 9, 9}, Alignment::BottomCenter), Vector(45, 30, 0, 1));
}
