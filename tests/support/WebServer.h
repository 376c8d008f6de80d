#pragma once
// The web tests' server (web_server.py) as a child process on 127.0.0.1: started with a
// folder to serve, stopped (its input closed, then ended and waited for) when this goes.
#include <string>
#include <vector>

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
  // True once the server has been asked for Path Times times (since it started); false after
  // Seconds without that.
  bool WaitForRequest(const std::string& Path, int Times = 1, int Seconds = 10) const;
  // How many times the server has been asked for Path.
  int Requests(const std::string& Path) const;

 private:
  std::string FRoot;
  int FPid = -1;
  int FInput = -1;
  int FPort = 0;
  bool FSecure = false;
};

// A port on 127.0.0.1 whose queue of connections is full: a connection to it never opens.
class TUnacceptingPort {
 public:
  TUnacceptingPort();
  ~TUnacceptingPort();
  TUnacceptingPort(const TUnacceptingPort&) = delete;
  TUnacceptingPort& operator=(const TUnacceptingPort&) = delete;
  // 0 when no such port could be made.
  int Port() const { return FPort; }

 private:
  int FListener = -1;
  std::vector<int> FFillers;
  int FPort = 0;
};
