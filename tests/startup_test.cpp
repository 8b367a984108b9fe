/*
 * Checks the start-up order that Main follows. It resets the document and its code table, reads
 * foliant.ini, updates the caption and then shows the window. RecordingWindow logs each step
 * together with what the document held at that moment, so the log shows which fields were already
 * reset when each call came.
 */
#include "core/Startup.h"

#include <gtest/gtest.h>

namespace foliant {
namespace {

// Records each start-up step with what the document held at that moment.
class RecordingWindow : public StartupWindow {
public:
    // The window keeps a reference to the document, so each step sees Main's changes as they
    // happen.
    explicit RecordingWindow(FoliantCode& doc) : doc_(doc) {}
    std::vector<std::string> steps;

    void ReadSettings(const std::string& name) override {
        steps.push_back("ReadSettings " + name +
                        " codes=" + std::to_string(doc_.CodeTable.Count()) +
                        " recent=" + std::to_string(doc_.RecentCount));
        // Setting the count here shows whether Main resets the list after reading settings; the
        // final check expects that it does not.
        doc_.RecentCount = 1; // as a settings file with one entry would leave it
    }
    void UpdateCaption() override {
        steps.push_back("UpdateCaption file='" + doc_.CurrentFile + "' find='" + doc_.FindText +
                        "' text='" + doc_.BookText().Text() + "'");
    }
    void ShowWindow() override { steps.push_back("Show"); }

private:
    FoliantCode& doc_;
};

TEST(Startup, StepsInOrder) {
    FoliantCode doc;
    MemoryTextArea area;
    area.SetText("left over");
    // Text edits are routed back to the document, so clearing the left-over text goes through
    // BookText_Change as a user edit would.
    area.Changed = [&] { doc.BookText_Change(); };
    doc.AttachTextArea(area);
    doc.CurrentFile = "/old.txt";
    doc.FindText = "old";
    doc.RecentCount = 3;
    doc.Modified = true;
    doc.CodeTable.AddCode("x", "y");
    RecordingWindow window(doc);
    Main(doc, window);
    // When settings are read, the code table already holds its standard count rather than the
    // added code, and the recent count is 0, so both are reset first. The caption then sees an
    // empty file name, search text and book text.
    EXPECT_EQ(window.steps, (std::vector<std::string>{
                                "ReadSettings foliant.ini codes=8 recent=0",
                                "UpdateCaption file='' find='' text=''",
                                "Show",
                            }));
    EXPECT_TRUE(doc.CodeTable.IsStandard());
    EXPECT_EQ(doc.RecentCount, 1);
    EXPECT_EQ(doc.BookHeader, DefaultBookHeader());
    // The search position resets to 1, not 0.
    EXPECT_EQ(doc.FindPos, 1);
    EXPECT_FALSE(doc.ResizeBusy);
}

} // namespace
} // namespace foliant
