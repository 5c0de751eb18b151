// File utilities: search paths, whole-file reads, the writable folder and property lists.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformSupport.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace {

// Runs the file layer on real files below temp_, the temporary folder of the base fixture. Input
// files are placed through the standard library, so reads are checked against bytes that the code
// under test did not write. The resource root and search paths are state kept in FileUtils, so
// within a test each lookup depends on the last paths set. The property-list tests parse XML from
// a file or from memory and check the values, or an empty map together with the captured log.
class PlatformFileUtilsTest : public platform_test::PlatformEnv {
protected:
    // Creates the parent folders first, since ofstream does not. Binary mode keeps line ends as
    // given. The stream is a temporary, so the file is flushed and closed by the end of the
    // statement and can be read at once.
    void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(PlatformFileUtilsTest, SearchPathsAreReplacedAndSearchedInOrder) {
    auto* f = FileUtils::getInstance();
    // Relative search paths are resolved below this root, so it has to be set before the lookups.
    f->setResourceRoot(temp_);
    // The first name exists in both folders and tells which is searched first; the second exists
    // in one only and tells whether that folder is searched at all.
    writeFile(temp_ + "/ui/data/a.txt", "from ui");
    writeFile(temp_ + "/extra/data/a.txt", "from extra");
    writeFile(temp_ + "/extra/data/b.txt", "only extra");

    f->setSearchPaths({"ui"});
    // A missing slash at the end is added, so the getter does not give back exactly what was set.
    EXPECT_EQ(f->getSearchPaths(), std::vector<std::string>{"ui/"});
    EXPECT_EQ(f->getStringFromFile("data/a.txt"), "from ui");
    EXPECT_EQ(f->fullPathForFilename("data/a.txt"), temp_ + "/ui/data/a.txt");
    EXPECT_FALSE(f->isFileExist("data/b.txt"));

    f->setSearchPaths({"extra", "ui"});
    // Same name, other content: the first folder in the list wins.
    EXPECT_EQ(f->getStringFromFile("data/a.txt"), "from extra");
    f->setSearchPaths({"ui"});  // replaced, not appended
    // Would be found if the earlier list were still in use. A name that is not found reads as an
    // empty string, without an error.
    EXPECT_EQ(f->getStringFromFile("data/b.txt"), "");
    EXPECT_EQ(f->getSearchPaths().size(), 1u);

    // An absolute search path is not put under the root.
    f->setSearchPaths({temp_ + "/extra"});
    EXPECT_EQ(f->getStringFromFile("data/b.txt"), "only extra");
    // An absolute file name stands for itself.
    EXPECT_EQ(f->fullPathForFilename(temp_ + "/ui/data/a.txt"), temp_ + "/ui/data/a.txt");
    // Absolute names skip the search but not the check that the file exists.
    EXPECT_EQ(f->fullPathForFilename(temp_ + "/ui/data/none.txt"), "");
    // A folder is not a file.
    EXPECT_EQ(f->fullPathForFilename("data"), "");
    // Joined to a search path, an empty name would be the folder itself, which must not count as a
    // file.
    EXPECT_EQ(f->fullPathForFilename(""), "");
}

TEST_F(PlatformFileUtilsTest, ReadsWholeFilesKeepingEveryByte) {
    auto* f = FileUtils::getInstance();
    // The explicit length 7 keeps the part after the NUL, where a string made from the bare
    // literal would end. The last character adds UTF-8 bytes above 0x7F.
    const std::string text = std::string("a\r\nb\0c\n", 7) + "尾";
    writeFile(temp_ + "/bytes.bin", text);
    EXPECT_EQ(f->getStringFromFile(temp_ + "/bytes.bin"), text);
    EXPECT_EQ(f->getDataFromFile(temp_ + "/bytes.bin").size(), text.size());
    writeFile(temp_ + "/empty.txt", "");
    // An empty file and a missing one read the same; a caller that must tell them apart needs
    // isFileExist.
    EXPECT_EQ(f->getStringFromFile(temp_ + "/empty.txt"), "");
    EXPECT_EQ(f->getStringFromFile("no/such/file.txt"), "");
    EXPECT_TRUE(f->getDataFromFile("no/such/file.txt").empty());
}

TEST_F(PlatformFileUtilsTest, WritableFolderAndDirectories) {
    auto* f = FileUtils::getInstance();
    EXPECT_EQ(f->getWritablePath(), temp_ + "/");
    const std::string dir = f->getWritablePath() + "qmvxdata/inner/";
    EXPECT_FALSE(f->isDirectoryExist(dir));
    // Two levels are missing here, so parents are created too.
    EXPECT_TRUE(f->createDirectory(dir));
    EXPECT_TRUE(f->isDirectoryExist(dir));
    EXPECT_TRUE(f->createDirectory(dir));  // already there is fine

    const std::string file = dir + "shot.bin";
    ASSERT_TRUE(f->writeStringToFile(std::string("x\0y", 3), file));
    EXPECT_EQ(f->getStringFromFile(file), std::string("x\0y", 3));
    ASSERT_TRUE(f->writeStringToFile("second", file));
    // The old content is replaced, not appended to.
    EXPECT_EQ(f->getStringFromFile(file), "second");
    // No temporary is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(f->isDirectoryExist(file));
    EXPECT_TRUE(f->removeFile(file));
    EXPECT_FALSE(f->isFileExist(file));

    // Writing does not create folders; the caller has to do that first.
    EXPECT_FALSE(f->writeStringToFile("x", temp_ + "/missing_folder/x.txt"));
    EXPECT_FALSE(f->createDirectory(""));
}

TEST_F(PlatformFileUtilsTest, AWriteReplacesALinkAtEitherNameAndNeverWritesThroughIt) {
    auto* f = engine::FileUtils::getInstance();
    const std::string target = temp_ + "/precious.txt";
    const std::string file = temp_ + "/shot.jpg";
    // Must match the name the writer gives its temporary: the target, ".tmp" and the process id.
    // If the writer's naming changes, the link planted in the second round stays in place and the
    // last check fails.
    const std::string temporary = file + ".tmp" + std::to_string(::getpid());
    for (const std::string& link : {file, temporary}) {
        SCOPED_TRACE(link);
        // The first round leaves a regular file here, which would make create_symlink fail in the
        // second. Removing a link takes away the link, not its target, and an absent name is no
        // error.
        std::filesystem::remove(file);
        std::filesystem::remove(temporary);
        { std::ofstream(target) << "keep me"; }
        std::filesystem::create_symlink(target, link);
        ASSERT_TRUE(f->writeStringToFile("new", file));
        // Opening a name that is a link follows it, so a direct write would have put the new text
        // here.
        EXPECT_EQ(f->getStringFromFile(target), "keep me");
        EXPECT_FALSE(std::filesystem::is_symlink(file));
        EXPECT_EQ(f->getStringFromFile(file), "new");
        // symlink_status looks at the link itself; a plain exists would follow it and report a
        // dangling link as absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    }
}

TEST_F(PlatformFileUtilsTest, PlistTypes) {
    const ValueMap m = FileUtils::getInstance()->getValueMapFromFile("types.plist");
    // A failed load also gives an empty map; stopping here gives a clear failure instead of an
    // exception from at().
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.at("name").asString(), "雪花 snow");
    // The stored type is checked apart from the value, because asInt alone does not show how the
    // number is held.
    EXPECT_EQ(m.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(m.at("count").asInt(), -42);  // the first of two equal keys stays
    EXPECT_EQ(m.at("huge").asInt(), INT_MAX);
    EXPECT_EQ(m.at("rate").getType(), Value::Type::FLOAT);
    EXPECT_FLOAT_EQ(m.at("rate").asFloat(), 2.5f);
    EXPECT_EQ(m.at("yes"), Value(true));
    EXPECT_EQ(m.at("no"), Value(false));
    // The timestamp is kept as text, so a caller that needs a time has to parse it.
    EXPECT_EQ(m.at("when").asString(), "2014-05-06T07:08:09Z");
    EXPECT_EQ(m.at("blob").asString(), "hello");
    const auto& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_FLOAT_EQ(list[2].asValueMap().at("three").asFloat(), 3.25f);
    EXPECT_EQ(list[3].getType(), Value::Type::VECTOR);
    EXPECT_EQ(m.at("inner").asValueMap().at("deep").asValueMap().at("leaf").asString(), "x");
}

TEST_F(PlatformFileUtilsTest, PlistRefusesBadDocumentsWithALogLine) {
    auto* f = FileUtils::getInstance();
    const char* bad[] = {
        "<plist><dict><key>a</key><string>x</string></plist>",  // unclosed dict
        "<plist><array><string>x</string></array></plist>",     // top is not a dict
        "not xml at all",
        "<?xml version=\"1.0\"?>",
    };
    for (const char* text : bad) {
        logs_.clear();
        // An empty map alone could also come from an empty dict, so the log line is what marks a
        // refusal.
        EXPECT_TRUE(f->getValueMapFromData(text, std::strlen(text)).empty()) << text;
        EXPECT_EQ(logsContaining("plist"), 1) << text;
    }
    // The length is nonzero on purpose: a null pointer must give an empty map whatever length
    // comes with it.
    EXPECT_TRUE(f->getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(f->getValueMapFromFile("missing.plist").empty());

    // A bare dict is read; a key with no value and a value with no key are dropped.
    const std::string bare = "<dict><string>orphan</string><key>a</key><integer>3</integer><key>tail</key></dict>";
    const ValueMap m = f->getValueMapFromData(bare.data(), bare.size());
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.at("a").asInt(), 3);

    // Unknown elements become null values; bad data becomes empty text.
    const std::string odd = "<plist><dict><key>u</key><weird/><key>d</key><data>@@@</data></dict></plist>";
    const ValueMap o = f->getValueMapFromData(odd.data(), odd.size());
    EXPECT_TRUE(o.at("u").isNull());
    EXPECT_EQ(o.at("d").asString(), "");
}

TEST_F(PlatformFileUtilsTest, PlistDeepNestingIsCutNotOverflowed) {
    std::string text = "<plist><dict><key>k</key>";
    const int depth = 5000;
    // A reader that recurses once per level would need 5000 nested calls for this, so the depth
    // has to be bounded.
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    text += "</dict></plist>";
    const ValueMap m = FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
    // Only the levels below the limit are lost; the key itself stays.
    ASSERT_EQ(m.count("k"), 1u);
    int levels = 0;
    const Value* v = &m.at("k");
    // Walks down the first elements and counts the arrays that hold something, ending at the empty
    // array or other value where the tree was cut. The pointer leads into m, which outlives the
    // loop.
    while (v->getType() == Value::Type::VECTOR && !v->asValueVector().empty()) {
        v = &v->asValueVector()[0];
        ++levels;
    }
    EXPECT_LT(levels, FileUtils::kMaxPlistDepth + 1);
    // One line for the whole document, not one for each level dropped.
    EXPECT_EQ(logsContaining("nesting"), 1);
}

}  // namespace
