// Queued answers and records of the test seams.
#include "seams.h"

#include <deque>
#include <mutex>

namespace platform {
namespace {

std::mutex seamLock;
std::deque<int> messageBoxAnswers;
std::vector<platform_seams::MessageBoxRecord> messageBoxes;
std::deque<FileDialogAnswer> fileDialogAnswers;
std::vector<platform_seams::FileDialogRecord> fileDialogs;

} // namespace

bool TakeMessageBoxAnswer(const platform_seams::MessageBoxRecord& asked, int& answer)
{
    std::lock_guard<std::mutex> guard(seamLock);
    if (messageBoxAnswers.empty())
        return false;
    answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    messageBoxes.push_back(asked);
    return true;
}

bool TakeFileDialogAnswer(const platform_seams::FileDialogRecord& asked, FileDialogAnswer& answer)
{
    std::lock_guard<std::mutex> guard(seamLock);
    if (fileDialogAnswers.empty())
        return false;
    answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    fileDialogs.push_back(asked);
    return true;
}

} // namespace platform

namespace platform_seams {

void AnswerNextMessageBox(int answer)
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    platform::messageBoxAnswers.push_back(answer);
}

std::vector<MessageBoxRecord> AnsweredMessageBoxes()
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    return platform::messageBoxes;
}

void ChooseInNextFileDialog(const std::string& path)
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    platform::FileDialogAnswer answer;
    answer.chosen = true;
    answer.path = path;
    platform::fileDialogAnswers.push_back(answer);
}

void CancelNextFileDialog()
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    platform::fileDialogAnswers.push_back(platform::FileDialogAnswer());
}

std::vector<FileDialogRecord> AnsweredFileDialogs()
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    return platform::fileDialogs;
}

void ResetSeams()
{
    std::lock_guard<std::mutex> guard(platform::seamLock);
    platform::messageBoxAnswers.clear();
    platform::messageBoxes.clear();
    platform::fileDialogAnswers.clear();
    platform::fileDialogs.clear();
}

} // namespace platform_seams
