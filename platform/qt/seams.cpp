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

// Takes the next queued answer, if there is one, and records the question.
template <typename Answer, typename Record>
bool TakeAnswer(std::deque<Answer>& answers, std::vector<Record>& records, const Record& asked, Answer& answer)
{
    std::lock_guard<std::mutex> guard(seamLock);
    if (answers.empty())
        return false;
    answer = answers.front();
    answers.pop_front();
    records.push_back(asked);
    return true;
}

} // namespace

bool TakeMessageBoxAnswer(const platform_seams::MessageBoxRecord& asked, int& answer)
{
    return TakeAnswer(messageBoxAnswers, messageBoxes, asked, answer);
}

bool TakeFileDialogAnswer(const platform_seams::FileDialogRecord& asked, FileDialogAnswer& answer)
{
    return TakeAnswer(fileDialogAnswers, fileDialogs, asked, answer);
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
