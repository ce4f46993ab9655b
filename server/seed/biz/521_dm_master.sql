-- Issue rules of the warehouses; a warehouse without storage locations takes '3'.
insert into pub_OutRule (rid, rname) values
  ('1', '先进先出'),
  ('2', '后进先出'),
  ('3', '不分库位')
on conflict do nothing;
