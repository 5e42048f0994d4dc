#include "Ferun/Core/DataManager.h"

#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using ferun::core::DataManager;
using ferun::test::getWarnings;
using ferun::test::LogCapture;

namespace {

struct Named {
    explicit Named(std::string name = {}, int value = 0) : name(std::move(name)), value(value) {}
    std::string getName() const { return name; }
    void setName(const std::string& next) { name = next; }
    std::string name;
    int value;
};

std::unique_ptr<int> number(int value) { return std::make_unique<int>(value); }

std::vector<int> values(const DataManager<int>& manager)
{
    std::vector<int> result;
    for (const int* value : manager.getAll()) {
        result.push_back(*value);
    }
    return result;
}

// The failure text at the end of an engine exception's message.
template<class Call>
std::string failure(Call call)
{
    testing::internal::CaptureStderr();
    std::string text = "no exception";
    try {
        call();
    } catch (const ferun::core::Exception& exception) {
        text = exception.what();
        text = text.substr(text.rfind(": ") + 2);
    }
    testing::internal::GetCapturedStderr();
    return text;
}

void configure(DataManager<int>& manager, const std::string& xml)
{
    boost::property_tree::ptree tree;
    ferun::core::readXMLText(xml, tree);
    manager.deserialize(tree.front());
}

} // namespace

TEST(DataManager, ValuesKeepTheirAddressAndNamesAreCaseSensitive)
{
    DataManager<int> manager;
    int* first = manager.insert("First", number(1));
    for (int i = 0; i < 5000; ++i) {
        manager.insert("n" + std::to_string(i), number(i));
    }
    EXPECT_EQ(&manager.get("First"), first);
    EXPECT_EQ(manager.find("First"), first);
    EXPECT_EQ(manager.find("first"), nullptr);
    EXPECT_EQ(failure([&] { manager.get("first"); }), "\"first\" does not exist.");
    EXPECT_EQ(manager.getAll().size(), 5001u);
}

TEST(DataManager, InsertReplacesInPlaceAndRemoveKeepsTheOrder)
{
    DataManager<int> manager;
    manager.insert("a", number(1));
    manager.insert("b", number(2));
    manager.insert("c", number(3));
    manager.insert("b", number(20));
    EXPECT_EQ(values(manager), (std::vector<int>{1, 20, 3}));

    EXPECT_EQ(manager.remove("missing"), nullptr);
    const std::unique_ptr<int> removed = manager.remove("a");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(values(manager), (std::vector<int>{20, 3}));
    manager.insert("a", number(10));
    EXPECT_EQ(values(manager), (std::vector<int>{20, 3, 10}));

    manager.sort([](const int* left, const int* right) { return *left < *right; });
    EXPECT_EQ(values(manager), (std::vector<int>{3, 10, 20}));
    EXPECT_EQ(*manager.find("b"), 20);
}

TEST(DataManager, FallbackIsWarnedOncePerNameAndReportedAtDestruction)
{
    LogCapture capture;
    {
        DataManager<int> manager;
        configure(manager, "<m fallback=\"default\"/>");
        manager.insert("default", number(7));
        EXPECT_EQ(manager.get("b"), 7);
        EXPECT_EQ(manager.get("a"), 7);
        EXPECT_EQ(manager.get("b"), 7);
        EXPECT_EQ(&manager.get("b"), manager.find("default"));
        // Without the flag the fallback is not used and nothing is recorded.
        EXPECT_EQ(failure([&] { manager.get("c", false); }), "\"c\" does not exist.");
        EXPECT_EQ(manager.find("d"), nullptr);

        // The fallback survives clear and answers again once it exists again.
        manager.clear();
        EXPECT_EQ(failure([&] { manager.get("e"); }), "\"default\" does not exist.");
        manager.insert("default", number(8));
        EXPECT_EQ(manager.get("e"), 8);
    }
    EXPECT_EQ(getWarnings(capture), (std::vector<std::string>{
                                        "\"b\" does not exist. Using fallback \"default\".",
                                        "\"a\" does not exist. Using fallback \"default\".",
                                        "\"e\" does not exist. Using fallback \"default\".",
                                        "\"a\" not found.",
                                        "\"b\" not found.",
                                        "\"e\" not found.",
                                    }));
}

TEST(DataManager, AMissingFallbackThrowsWithoutRecursion)
{
    LogCapture capture;
    {
        DataManager<int> manager;
        EXPECT_EQ(failure([&] { manager.get("x"); }), "\"x\" does not exist.");
        configure(manager, "<m><fallback>x</fallback></m>");
        EXPECT_EQ(manager.getFallbackName(), "x");
        EXPECT_EQ(failure([&] { manager.get("x"); }), "\"x\" does not exist.");
        EXPECT_EQ(failure([&] { manager.get("x"); }), "\"x\" does not exist.");
        EXPECT_EQ(failure([&] { manager.get("y"); }), "\"x\" does not exist.");
        // An empty text switches the fallback off again.
        configure(manager, "<m><fallback/></m>");
        EXPECT_EQ(failure([&] { manager.get("z"); }), "\"z\" does not exist.");
    }
    EXPECT_EQ(getWarnings(capture), (std::vector<std::string>{
                                        "\"x\" does not exist. Using fallback \"x\".",
                                        "\"y\" does not exist. Using fallback \"x\".",
                                        "\"x\" not found.",
                                        "\"y\" not found.",
                                    }));
}

TEST(DataManager, OnlyTheFallbackIsConfigurable)
{
    DataManager<int> manager;
    EXPECT_EQ(failure([&] { configure(manager, "<m fallback=\"a\" size=\"3\"/>"); }), "Invalid node \"size\".");
    EXPECT_EQ(manager.getFallbackName(), "a");
    EXPECT_EQ(failure([&] { configure(manager, "<m><entries/></m>"); }), "Invalid node \"entries\".");
    EXPECT_EQ(manager.getFallbackName(), "a");
}

TEST(DataManager, AddNamesUnnamedValuesAfterTheirAddress)
{
    DataManager<Named> manager;
    Named* named = manager.add(std::make_unique<Named>("kept", 1));
    Named* unnamed = manager.add(std::make_unique<Named>());
    EXPECT_EQ(named->getName(), "kept");
    EXPECT_EQ(unnamed->getName(), ferun::core::toString(static_cast<const void*>(unnamed)));
    EXPECT_EQ(manager.find(unnamed->getName()), unnamed);
    EXPECT_EQ(manager.getAll(), (std::vector<Named*>{named, unnamed}));
}

TEST(DataManager, ThreadsMayInsertAndLookUpAtOnce)
{
    DataManager<int> manager;
    manager.insert("shared", number(-1));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&manager, t] {
            for (int i = 0; i < 500; ++i) {
                manager.insert(std::to_string(t) + "/" + std::to_string(i), number(i));
                EXPECT_EQ(manager.get("shared"), -1);
                EXPECT_NE(manager.find(std::to_string(t) + "/" + std::to_string(i / 2)), nullptr);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(manager.getAll().size(), 2001u);
}

TEST(DataManager, PublishedLookupsAnswerAsBefore)
{
    LogCapture capture;
    {
        DataManager<int> manager;
        configure(manager, "<m fallback=\"default\"/>");
        manager.insert("default", number(7));
        std::vector<int*> stored;
        for (int i = 0; i < 5000; ++i) {
            stored.push_back(manager.insert("n" + std::to_string(i), number(i)));
        }
        EXPECT_FALSE(manager.isPublished());
        manager.publish();
        manager.publish();
        EXPECT_TRUE(manager.isPublished());
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(&manager.get("n" + std::to_string(i)), stored[i]);
            ASSERT_EQ(manager.find("n" + std::to_string(i)), stored[i]);
        }
        EXPECT_EQ(manager.find("N1"), nullptr);
        EXPECT_EQ(manager.find(""), nullptr);
        // Misses still fall back with one warning a name, or throw.
        EXPECT_EQ(manager.get("b"), 7);
        EXPECT_EQ(manager.get("b"), 7);
        EXPECT_EQ(failure([&] { manager.get("c", false); }), "\"c\" does not exist.");
        EXPECT_TRUE(manager.isPublished());

        // Every change withdraws the table; the next publish brings the change in.
        int* late = manager.insert("late", number(9));
        EXPECT_FALSE(manager.isPublished());
        EXPECT_EQ(manager.find("late"), late);
        manager.publish();
        EXPECT_EQ(manager.find("late"), late);
        int* replaced = manager.insert("late", number(10));
        EXPECT_EQ(&manager.get("late"), replaced);
        manager.publish();
        EXPECT_EQ(*manager.remove("n3"), 3);
        EXPECT_EQ(manager.find("n3"), nullptr);
        manager.publish();
        EXPECT_EQ(manager.remove("missing"), nullptr);
        EXPECT_TRUE(manager.isPublished());
        manager.clear();
        EXPECT_EQ(manager.find("n4"), nullptr);
        EXPECT_EQ(failure([&] { manager.get("n4"); }), "\"default\" does not exist.");
        manager.publish();
        EXPECT_EQ(manager.find("n4"), nullptr);
    }
    EXPECT_EQ(getWarnings(capture), (std::vector<std::string>{
                                        "\"b\" does not exist. Using fallback \"default\".",
                                        "\"n4\" does not exist. Using fallback \"default\".",
                                        "\"b\" not found.",
                                        "\"n4\" not found.",
                                    }));
}

// The published table hashes and compares names in words and halves of words: every length
// up to a few words must find exactly its own name, and a name that differs from a stored one in
// any single character, or is one character longer or shorter, must find nothing.
TEST(DataManager, PublishedLookupsMatchWholeNamesOfEveryLength)
{
    DataManager<int> manager;
    std::map<std::string, int*> stored;
    const auto store = [&manager, &stored](const std::string& name) {
        if (stored.count(name) == 0) {
            stored[name] = manager.insert(name, number(static_cast<int>(stored.size())));
        }
    };
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string name;
        for (std::size_t index = 0; index < length; ++index) {
            name.push_back(static_cast<char>('a' + (index * 7 + length) % 26));
        }
        store(name);
        // Names that differ only in their size, and one with a character no text holds.
        store(std::string(length, 'x'));
        store(name + std::string(1, '\0'));
    }
    manager.publish();
    for (const auto& [name, value] : stored) {
        ASSERT_EQ(manager.find(name), value) << "\"" << name << "\"";
        std::vector<std::string> near = {name + "a", name.substr(0, name.size() / 2)};
        if (!name.empty()) {
            near.push_back(name.substr(0, name.size() - 1));
            near.push_back(name.substr(1));
        }
        for (std::size_t position = 0; position < name.size(); ++position) {
            std::string changed = name;
            changed[position] = static_cast<char>(changed[position] ^ 1);
            near.push_back(changed);
        }
        for (const std::string& other : near) {
            const auto known = stored.find(other);
            EXPECT_EQ(manager.find(other), known != stored.end() ? known->second : nullptr)
                << "\"" << other << "\" near \"" << name << "\"";
        }
    }
}

TEST(DataManager, PublishedLookupsRunWhileTheManagerChanges)
{
    DataManager<int> manager;
    for (int i = 0; i < 1000; ++i) {
        manager.insert("n" + std::to_string(i), number(i));
    }
    manager.publish();
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&manager, &done, t] {
            int round = 0;
            while (!done.load() || round < 1000) {
                const int i = (round++ * 7 + t) % 1000;
                EXPECT_EQ(manager.get("n" + std::to_string(i)), i);
                manager.find("added" + std::to_string(i));
            }
        });
    }
    // Changes, each followed by a publish, while the readers look up.
    for (int i = 0; i < 200; ++i) {
        manager.insert("added" + std::to_string(i), number(i));
        manager.publish();
    }
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(manager.get("added199"), 199);
}
