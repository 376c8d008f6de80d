#pragma once
// The web tests' server (web_server.py) as a child process on 127.0.0.1: started with a
// folder to serve, stopped (its input closed, then ended and waited for) when this goes.
#include <string>

class TWebServer {
 public:
  // With Cert and Key the server speaks https.
  explicit TWebServer(const std::string& Root, const std::string& Cert = "", const std::string& Key = "");
  ~TWebServer();
  TWebServer(const TWebServer&) = delete;
  TWebServer& operator=(const TWebServer&) = delete;
  // 0 when the server did not start.
  int Port() const { return FPort; }
  std::string Address(const std::string& Path) const;

 private:
  int FPid = -1;
  int FInput = -1;
  int FPort = 0;
  bool FSecure = false;
};
