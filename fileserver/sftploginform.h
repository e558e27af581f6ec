#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Login and password fields with a "Connect" button, so that a user can reach another server. The
// password shown always belongs to the login shown: editing the login clears it, and only a
// password found for the new login may fill it again.
class SftpLoginForm : public QWidget
{
    Q_OBJECT

public:
    explicit SftpLoginForm(QWidget* parent = nullptr);

    QString login() const;
    void setLogin(const QString& login);
    QString password() const;
    // Fills the field; the password then counts as not typed by the user.
    void setPassword(const QString& password);
    // Whether the user typed the password since it was last filled in.
    bool passwordTyped() const { return typed; }

    void translate();

    void focusPassword();

signals:
    void connectRequested();
    // The user changed the login text (the password is already cleared).
    void loginEdited();
    // The user left the login field or pressed Return in it.
    void loginEditingFinished();

private:
    QLabel* loginLabel;
    QLineEdit* loginEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QPushButton* connectButton;
    bool typed = false;
};
