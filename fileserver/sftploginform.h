#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Login and password fields with a "Connect" button, so that a user can reach another server.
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

signals:
    void connectRequested();

private:
    QLabel* loginLabel;
    QLineEdit* loginEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QPushButton* connectButton;
    bool typed = false;
};
