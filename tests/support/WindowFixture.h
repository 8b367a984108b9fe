#pragma once

// The real main window after start-up, with a scripted user interface, a program folder of its
// own and a recorder for the document commands.

#include "core/Startup.h"
#include "editor/DocumentCommands.h"
#include "editor/EditForm.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace foliant::test {

class RecordingCommands : public DocumentCommands {
public:
    std::vector<std::string> calls;
    void New_Menu_Click() override { calls.push_back("New"); }
    void Load_Menu_Click() override { calls.push_back("Load"); }
    void Save_Menu_Click() override { calls.push_back("Save"); }
    void SaveAs_Menu_Click() override { calls.push_back("SaveAs"); }
    void OldFile_Menu_Click(int n) override { calls.push_back("OldFile" + std::to_string(n)); }
    void Parameter_Menu_Click() override { calls.push_back("Parameter"); }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.folder = folder.Path().string();
        form = std::make_unique<EditForm>(doc, ui);
        form->SetDocumentCommands(&commands);
        Main(doc, *form);
    }
    void TearDown() override { EXPECT_TRUE(ui.answers.empty()) << "answers left unused"; }

    BookTextEdit& Box() { return *form->BookText; }
    // Sets the text as a loaded book would: not modified, caret at the start.
    void Given(const std::string& text) {
        Box().SetText(text);
        doc.Modified = false;
    }

    TempDir folder;
    FoliantCode doc;
    ScriptedUi ui;
    RecordingCommands commands;
    std::unique_ptr<EditForm> form;
};

} // namespace foliant::test
