// Queued answers and records of the test seams.
#include "seams.h"

#include <deque>
#include <mutex>

namespace layer {
namespace {

std::mutex seamLock;
std::deque<int> messageBoxAnswers;
std::vector<layer_seams::MessageBoxRecord> messageBoxes;
std::deque<FileDialogAnswer> fileDialogAnswers;
std::vector<layer_seams::FileDialogRecord> fileDialogs;

} // namespace

bool TakeMessageBoxAnswer(const layer_seams::MessageBoxRecord& asked, int& answer)
{
    std::lock_guard<std::mutex> guard(seamLock);
    if (messageBoxAnswers.empty())
        return false;
    answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    messageBoxes.push_back(asked);
    return true;
}

bool TakeFileDialogAnswer(const layer_seams::FileDialogRecord& asked, FileDialogAnswer& answer)
{
    std::lock_guard<std::mutex> guard(seamLock);
    if (fileDialogAnswers.empty())
        return false;
    answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    fileDialogs.push_back(asked);
    return true;
}

} // namespace layer

namespace layer_seams {

void AnswerNextMessageBox(int answer)
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    layer::messageBoxAnswers.push_back(answer);
}

std::vector<MessageBoxRecord> AnsweredMessageBoxes()
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    return layer::messageBoxes;
}

void ChooseInNextFileDialog(const std::string& path)
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    layer::FileDialogAnswer answer;
    answer.chosen = true;
    answer.path = path;
    layer::fileDialogAnswers.push_back(answer);
}

void CancelNextFileDialog()
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    layer::fileDialogAnswers.push_back(layer::FileDialogAnswer());
}

std::vector<FileDialogRecord> AnsweredFileDialogs()
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    return layer::fileDialogs;
}

void ResetSeams()
{
    std::lock_guard<std::mutex> guard(layer::seamLock);
    layer::messageBoxAnswers.clear();
    layer::messageBoxes.clear();
    layer::fileDialogAnswers.clear();
    layer::fileDialogs.clear();
}

} // namespace layer_seams
