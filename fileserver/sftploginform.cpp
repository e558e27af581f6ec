/*
 * Builds a one-row form with a login field, a masked password field and a connect button, and
 * turns what the user does into its signals. Typing in the login clears the password and reports
 * loginEdited. Typing in the password marks it as typed, and setPassword resets that mark. Return
 * in either field, or a click on the button, requests a connection.
 */
#include "sftploginform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SftpLoginForm::SftpLoginForm(QWidget* parent)
    : QWidget(parent), loginLabel(new QLabel(this)), loginEdit(new QLineEdit(this)),
      passwordLabel(new QLabel(this)), passwordEdit(new QLineEdit(this)),
      connectButton(new QPushButton(this))
{
    // Fixed object names let these children be found with findChild.
    loginEdit->setObjectName(QStringLiteral("loginEdit"));
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    connectButton->setObjectName(QStringLiteral("connectButton"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    // With buddies set, a mnemonic in a label's text moves focus to its field.
    loginLabel->setBuddy(loginEdit);
    passwordLabel->setBuddy(passwordEdit);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(loginLabel);
    // The stretch factors share spare width between the login and password fields in the ratio
    // 3:2.
    layout->addWidget(loginEdit, 3);
    layout->addWidget(passwordLabel);
    layout->addWidget(passwordEdit, 2);
    layout->addWidget(connectButton);

    // textEdited fires only for the user's own edits, not for setText, so a filled-in password
    // never counts as typed.
    connect(passwordEdit, &QLineEdit::textEdited, this, [this] { typed = true; });
    connect(loginEdit, &QLineEdit::textEdited, this, [this] {
        // setPassword also resets the typed flag, so a password typed for the old login does not
        // carry over.
        setPassword(QString());
        emit loginEdited();
    });
    connect(loginEdit, &QLineEdit::editingFinished, this, &SftpLoginForm::loginEditingFinished);
    connect(connectButton, &QPushButton::clicked, this, &SftpLoginForm::connectRequested);
    // In the login field, Return also ends editing, so loginEditingFinished can come together with
    // the connect request.
    connect(loginEdit, &QLineEdit::returnPressed, this, &SftpLoginForm::connectRequested);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &SftpLoginForm::connectRequested);
    translate();
}

QString SftpLoginForm::login() const
{
    // Spaces around the login are dropped; the password is returned exactly as entered.
    return loginEdit->text().trimmed();
}

void SftpLoginForm::setLogin(const QString& login)
{
    loginEdit->setText(login);
}

QString SftpLoginForm::password() const
{
    return passwordEdit->text();
}

void SftpLoginForm::setPassword(const QString& password)
{
    passwordEdit->setText(password);
    typed = false;
}

void SftpLoginForm::focusPassword()
{
    passwordEdit->setFocus();
    passwordEdit->selectAll();
}

// Sets every visible text through tr, so calling it again after the translator changes updates
// them.
void SftpLoginForm::translate()
{
    loginLabel->setText(tr("Login:"));
    loginEdit->setPlaceholderText(tr("user@host:port"));
    passwordLabel->setText(tr("Password:"));
    connectButton->setText(tr("Connect"));
}
