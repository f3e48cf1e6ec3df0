#pragma once
// A scripted stand-in for the dialogs: records every box, help topic, beep and input box, and
// answers from queues. OK boxes are always answered OK and leave the answer queue alone, so a
// test queues answers only for its Yes/No questions.
#include "app/dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class FakeDialogs : public Dialogs {
public:
    struct InputAsked {
        QString prompt, title, initial;
    };
    struct SaveAsked {
        QString title, suggested, filters;
    };

    // What happened, in order.
    std::vector<vez::Message> shown;
    std::vector<int> helpTopics;
    std::vector<InputAsked> inputsAsked;
    std::vector<SaveAsked> savesAsked;
    int beeps = 0;

    // Scripted answers.
    std::deque<vez::MessageAnswer> answers;               // for Yes/No questions
    vez::MessageAnswer defaultYesNo = vez::MessageAnswer::No;
    std::deque<std::optional<QString>> inputAnswers;      // nullopt = Cancel
    std::optional<QString> defaultInput;                  // when the queue is empty (Cancel)
    std::deque<std::optional<QString>> saveAnswers;       // nullopt = Cancel; Cancel when empty
    bool pressHelp = false;                               // press Help on OK/Help boxes first
    // Runs while a box is "open" (to look at the program's state at that moment).
    std::function<void(const vez::Message &)> onShow;

    vez::MessageAnswer show(const vez::Message &message) override
    {
        shown.push_back(message);
        if (onShow)
            onShow(message);
        if (message.buttons == vez::MessageButtons::OkHelp && pressHelp)
            showHelpTopic(message.helpTopic);
        if (message.buttons != vez::MessageButtons::YesNo)
            return vez::MessageAnswer::Ok;
        if (answers.empty())
            return defaultYesNo;
        const vez::MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial) override
    {
        inputsAsked.push_back({prompt, title, initial});
        std::optional<QString> answer = defaultInput;
        if (!inputAnswers.empty()) {
            answer.swap(inputAnswers.front());
            inputAnswers.pop_front();
        }
        return answer;
    }

    std::optional<QString> saveFileName(const QString &title, const QString &suggested, const QString &filters) override
    {
        savesAsked.push_back({title, suggested, filters});
        std::optional<QString> answer;
        if (!saveAnswers.empty()) {
            answer.swap(saveAnswers.front());
            saveAnswers.pop_front();
        }
        return answer;
    }

    void showHelpTopic(int topic) override { helpTopics.push_back(topic); }
    void beep() override { ++beeps; }

    // Conveniences for assertions.
    int count() const { return int(shown.size()); }
    const vez::Message &last() const { return shown.back(); }
    QString lastText() const { return shown.empty() ? QString() : QString::fromStdString(shown.back().text()); }
    QString lastTitle() const { return shown.empty() ? QString() : QString::fromStdString(shown.back().title); }
    void clear()
    {
        shown.clear();
        helpTopics.clear();
        inputsAsked.clear();
        savesAsked.clear();
        beeps = 0;
    }
};
