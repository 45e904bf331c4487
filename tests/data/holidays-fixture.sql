-- A small holiday table as another program would write it: ISO dates, -1 for yes.
CREATE TABLE Holidays (
  Counter INTEGER PRIMARY KEY AUTOINCREMENT,
  Description TEXT,
  Date TEXT,
  DayOff INTEGER NOT NULL DEFAULT 0,
  Recurring INTEGER NOT NULL DEFAULT 0,
  MonthDay TEXT);
INSERT INTO Holidays VALUES (1, 'New Year''s Day', '1994-01-01', -1, -1, '1994-01-01');
INSERT INTO Holidays VALUES (2, 'easter Monday', '1994-04-04', -1, 0, '1994-04-04');
INSERT INTO Holidays VALUES (3, 'Leap Day', '1996-02-29', 0, -1, '1994-03-01');
INSERT INTO Holidays VALUES (4, 'Independence Day', '1990-07-04', -1, -1, '1994-07-04');
INSERT INTO Holidays VALUES (5, 'Ärzte Day', '1994-06-15', -1, 0, '1994-06-15');
INSERT INTO Holidays VALUES (6, 'Board Meeting', '1994-06-15', 0, 0, '1994-06-15');
INSERT INTO Holidays VALUES (7, 'Christmas Day', '1994-12-25', -1, -1, '1994-12-25');
INSERT INTO Holidays VALUES (8, 'boxing day', '1994-12-26', -1, 0, '1994-12-26');
INSERT INTO Holidays VALUES (9, 'Undated', NULL, 0, 0, NULL);
INSERT INTO Holidays VALUES (10, 'Carnival', '1995-02-28', 0, 0, '1994-02-28');
INSERT INTO Holidays VALUES (11, 'Year End 1994', '1994-12-31', 0, 0, '1994-12-31');
INSERT INTO Holidays VALUES (12, 'Hogmanay', '1995-01-01', -1, 0, '1994-01-01');
